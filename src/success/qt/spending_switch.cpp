// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/qt/spending_switch.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace fundscape {

SpendingSwitch::SpendingSwitch(QWidget* parent) : QWidget(parent) {
  setAccessibleName(tr("Band"));
  setAccessibleDescription(tr("What the success rate's band shows: net worth or spending"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  group_ = new QButtonGroup(this);
  const auto make = [&](const QString& text, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setToolTip(tip);
    b->setAccessibleName(text);
    group_->addButton(b);
    layout->addWidget(b);
    // The checked state asked for, whoever asked: a click, Space, or "Toggle".
    connect(b, &QToolButton::toggled, this, [this, b](bool on) {
      if (on) emit chosen(b == spending_);
    });
    return b;
  };
  netWorth_ = make(tr("Net worth"), tr("The band of net worth behind the bars"));
  spending_ = make(tr("Spending"), tr("The band of the year's spending by age, with the plan's own"));
  group_->setExclusive(true);
  netWorth_->setChecked(true);
  adjustSize();
}

void SpendingSwitch::Show(Side side) {
  const QSignalBlocker a(netWorth_), b(spending_);
  // Neither pressed needs the group open for a moment.
  group_->setExclusive(false);
  netWorth_->setChecked(side == Side::NetWorth);
  spending_->setChecked(side == Side::Spending);
  group_->setExclusive(true);
}

SpendingSwitch::Side SpendingSwitch::Shown() const {
  if (spending_->isChecked()) return Side::Spending;
  if (netWorth_->isChecked()) return Side::NetWorth;
  return Side::Neither;
}

}  // namespace fundscape
