// SPDX-License-Identifier: GPL-3.0-or-later
// The line under a dialog's boxes that says why a value is refused. The
// reason is also the refused box's accessible description while it stands,
// so a screen reader says it on the box the focus goes to.
#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace fundscape {

class RefusalLine {
 public:
  explicit RefusalLine(QWidget* parent);
  QLabel* label() const { return label_; }
  // Shows the reason, ties it to `box` (may be null), focuses and selects the box, alerts.
  void Show(const QString& reason, QWidget* box);
  // Hides the line and takes the reason off the box it was given for.
  void Clear();

 private:
  QLabel* label_;
  QPointer<QWidget> box_;
};

}  // namespace fundscape
