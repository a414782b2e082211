// SPDX-License-Identifier: GPL-3.0-or-later
// The behaviour of the Basic panel's edit fields: leaving a field recalculates,
// the wheel snaps to the list before stepping, a right click opens the edit popup.
#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;
class QWheelEvent;

namespace fundscape {

class BasicPanel;

class NewEditProc : public QObject {
  Q_OBJECT

 public:
  explicit NewEditProc(BasicPanel* panel);

  // Watches the edit field of `combo` and the box itself (for the wheel over its arrow).
  void Attach(QComboBox* combo);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* ComboOf(QObject* watched) const;
  bool Wheel(QComboBox* combo, QWheelEvent* event);
  // Lets the edit field handle `event` while the box's own signals are held
  // back, so that Qt's matching of the typed text to an item does not count
  // as a pick.
  bool DeliverQuietly(QComboBox* combo, QObject* watched, QEvent* event);

  BasicPanel* panel_;
  QPointer<QObject> wheelTarget_;
  int wheelRest_ = 0;  // the part of a notch a touchpad has sent so far
  bool delivering_ = false;
};

}  // namespace fundscape
