// SPDX-License-Identifier: GPL-3.0-or-later
// The band's switch, "Net worth | Spending": two radio buttons side by side
// in the chart's top right corner, one of them checked, or neither while
// "Success by Age" takes the chart's place. A screen reader meets a group
// named "Band" with its two choices and their states.
#pragma once

#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace fundscape {

class SpendingSwitch : public QWidget {
  Q_OBJECT

 public:
  enum class Side { NetWorth, Spending, Neither };

  explicit SpendingSwitch(QWidget* parent = nullptr);

  // Shows the side the chart shows, telling no one.
  void Show(Side side);
  Side Shown() const;

  QRadioButton* netWorth() const { return netWorth_; }
  QRadioButton* spending() const { return spending_; }

 signals:
  // A side the user chose, with the mouse, the keyboard or a screen reader's
  // action (which emits no click).
  void chosen(bool spending);

 private:
  QButtonGroup* group_ = nullptr;
  QRadioButton* netWorth_ = nullptr;
  QRadioButton* spending_ = nullptr;
};

}  // namespace fundscape
