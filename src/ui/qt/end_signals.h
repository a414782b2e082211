// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C in a terminal) end the
// program through its event loop, where the normal close can run: the signal
// handler only writes a byte into a pipe that the loop watches.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace fundscape {

class EndSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; one object per process. The handlers stay until
  // the object goes, then the default actions return.
  explicit EndSignals(QObject* parent = nullptr);
  ~EndSignals() override;
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 signals:
  // On the event loop's thread, once per signal received.
  void Ended(int signalNumber);

 private:
  void Drain();
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace fundscape
