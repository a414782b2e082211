// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/qt/spending_switch.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>

namespace fundscape {
namespace {

// A plain widget is a filler to the bus, whose name a screen reader skips:
// the switch is a group, named as the choice it holds.
QAccessibleInterface* SwitchAccessible(const QString& key, QObject* object) {
  if (key == QLatin1String(SpendingSwitch::staticMetaObject.className()) && object != nullptr &&
      object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
  return nullptr;
}

}  // namespace

SpendingSwitch::SpendingSwitch(QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(SwitchAccessible);
    return true;
  }();
  (void)installed;
  setAccessibleName(tr("Band"));
  setAccessibleDescription(tr("What the success rate's band shows: net worth or spending"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(8);
  group_ = new QButtonGroup(this);
  const auto make = [&](const QString& text, const QString& tip) {
    auto* b = new QRadioButton(text, this);
    b->setToolTip(tip);
    b->setAccessibleDescription(tip);
    group_->addButton(b);
    layout->addWidget(b);
    // The checked state asked for, whoever asked: a click, the arrow keys, or a screen reader.
    connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
      if (on) emit chosen(b == spending_);
    });
    return b;
  };
  netWorth_ = make(tr("Net worth"), tr("The band of net worth behind the bars"));
  spending_ = make(tr("Spending"), tr("The band of the year's spending by age, with the plan's own"));
  group_->setExclusive(true);
  netWorth_->setChecked(true);
  // Over the chart's own background, so the choices read on any colour.
  setAutoFillBackground(true);
  adjustSize();
}

void SpendingSwitch::Show(Side side) {
  const QSignalBlocker a(netWorth_), b(spending_);
  // Neither checked needs the group open for a moment.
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
