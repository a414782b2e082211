// SPDX-License-Identifier: GPL-3.0-or-later
// The band's switch, "Net worth | Spending": two buttons side by side in the
// chart's top right corner, one of them pressed, or neither while "Success by
// Age" takes the chart's place.
#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace fundscape {

class SpendingSwitch : public QWidget {
  Q_OBJECT

 public:
  enum class Side { NetWorth, Spending, Neither };

  explicit SpendingSwitch(QWidget* parent = nullptr);

  // Shows the side the chart shows, telling no one.
  void Show(Side side);
  Side Shown() const;

  QToolButton* netWorth() const { return netWorth_; }
  QToolButton* spending() const { return spending_; }

 signals:
  // A side the user pressed, with the mouse, the keyboard or a screen
  // reader's "Toggle" (which emits no click).
  void chosen(bool spending);

 private:
  QButtonGroup* group_ = nullptr;
  QToolButton* netWorth_ = nullptr;
  QToolButton* spending_ = nullptr;
};

}  // namespace fundscape
