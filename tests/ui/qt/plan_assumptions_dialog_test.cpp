// SPDX-License-Identifier: GPL-3.0-or-later
// "Plan Assumptions": its boxes and their labels, its rules, the glide path
// and the preview, OK and Cancel.
#include "ui/qt/plan_assumptions_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "sim/spending_rules.h"

namespace fundscape {
namespace {

// These tests drive PlanAssumptionsDialog without exec(): they put text into its boxes, call
// accept() or reject() themselves, and read the outcome from extension(), problem() and result().
// A refused accept() leaves the dialog open, so one test can go through several wrong inputs
// before a good one. HasBuddy supports the label checks by searching the dialog's labels for one
// whose buddy is the given widget. Pass it an existing widget, because a null pointer would match
// a label that has no buddy.
bool HasBuddy(const QDialog& dialog, const QWidget* box) {
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (label->buddy() == box) return true;
  return false;
}

TEST(PlanAssumptionsDialog, EveryBoxHasItsLabel) {
  PlanAssumptionsDialog dialog(PlanExtension{}, 65);
  using F = AssumptionsField;
  for (F f : {F::Stocks, F::StocksInRetirement, F::Fee, F::SuccessAge, F::Floor, F::Target})
    EXPECT_TRUE(HasBuddy(dialog, dialog.box(f))) << static_cast<int>(f);
  // For these four the label belongs to the pace drop-down, so the growth box beside it needs an
  // accessible name of its own.
  for (F f : {F::SocSec, F::Work, F::Other, F::BasicIncome}) {
    EXPECT_TRUE(HasBuddy(dialog, dialog.pace(f))) << static_cast<int>(f);
    EXPECT_FALSE(dialog.box(f)->accessibleName().isEmpty()) << static_cast<int>(f);
    EXPECT_FALSE(dialog.box(f)->isEnabled()) << "a growth only for a fixed percent a year";
  }
  EXPECT_TRUE(HasBuddy(dialog, dialog.allocation()));
  // The four glide boxes are, in order, first age, first share, second age and second share.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(HasBuddy(dialog, dialog.glideBox(i))) << i;
  // The default pair: 60 % before retirement and in it.
  ASSERT_EQ(dialog.preview()->shares().size(), 101u);
  // The index is an age, so 101 entries cover 0 to 100. The size is asserted first because a
  // shorter list would be read past its end here.
  EXPECT_EQ(dialog.preview()->shares()[30], 60);
}

TEST(PlanAssumptionsDialog, RefusesWhatItCannotUseAndOkGivesThePlansValues) {
  PlanExtension start;
  // Values other than the defaults, so that the comparison after the refusal would notice a reset
  // as well as a changed fee.
  start.feePct = 0.5;
  start.unknownJson = R"({"later":1})";
  PlanAssumptionsDialog dialog(start, 65);
  dialog.show();

  // Above the highest fee accepted, which is 10 (see OkAcceptsEachMaximum).
  dialog.box(AssumptionsField::Fee)->setText(QStringLiteral("12"));
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.problem()->isHidden());
  EXPECT_TRUE(dialog.problem()->text().startsWith(QStringLiteral("Fees:"))) << dialog.problem()->text().toStdString();
  EXPECT_EQ(dialog.extension(), start) << "nothing taken while a box is wrong";
  // A screen reader hears the reason on the box.
  EXPECT_EQ(dialog.box(AssumptionsField::Fee)->accessibleDescription(), dialog.problem()->text());

  // Only the age is wrong in this row; the share of 50 is usable. The fee is put right in the same
  // step, so the allocation is the one fault left to report.
  dialog.allocation()->item(2, 0)->setText(QStringLiteral("200"));
  dialog.allocation()->item(2, 1)->setText(QStringLiteral("50"));
  dialog.box(AssumptionsField::Fee)->setText(QStringLiteral("1"));
  dialog.accept();
  EXPECT_TRUE(dialog.problem()->text().startsWith(QStringLiteral("Allocation age:")));
  EXPECT_TRUE(dialog.box(AssumptionsField::Fee)->accessibleDescription().isEmpty()) << "the reason left with the fault";
  EXPECT_EQ(dialog.allocation()->currentRow(), 2) << "the wrong row is the current one";

  // The glide path fills the table and the preview draws its line.
  dialog.glideBox(0)->setText(QStringLiteral("45"));
  dialog.glideBox(1)->setText(QStringLiteral("90"));
  dialog.glideBox(2)->setText(QStringLiteral("65"));
  dialog.glideBox(3)->setText(QStringLiteral("30"));
  dialog.glideButton()->click();
  // Row 2 still held 200 and 50 from the refused attempt. Unless the button cleared it, the
  // accept() further down would be refused again.
  EXPECT_EQ(dialog.allocation()->item(0, 0)->text(), QStringLiteral("45"));
  EXPECT_EQ(dialog.allocation()->item(1, 1)->text(), QStringLiteral("30"));
  EXPECT_EQ(dialog.allocation()->item(2, 0)->text(), QString()) << "the table is the glide path's alone";
  // Before the first point the share stays at that point's value, and after the last one it stays
  // at 30. Between them it runs straight: age 55 is halfway from 45 to 65, so 90 - 60 * 10 / 20 =
  // 60.
  EXPECT_EQ(dialog.preview()->shares()[20], 90);
  EXPECT_EQ(dialog.preview()->shares()[55], 60);
  EXPECT_EQ(dialog.preview()->shares()[80], 30);

  // Entry 2 of the drop-down is IncomePace::Percent and entry 1 is IncomePace::Fixed, as the
  // values taken at the end show. Reordering the entries breaks these indexes.
  dialog.pace(AssumptionsField::Work)->setCurrentIndex(2);
  EXPECT_TRUE(dialog.box(AssumptionsField::Work)->isEnabled());
  dialog.box(AssumptionsField::Work)->setText(QStringLiteral("2"));
  dialog.pace(AssumptionsField::SocSec)->setCurrentIndex(1);
  dialog.box(AssumptionsField::SuccessAge)->setText(QStringLiteral("92"));
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  const PlanExtension& e = dialog.extension();
  EXPECT_EQ(e.allocation, (std::vector<AllocationPoint>{{45, 90}, {65, 30}}));
  EXPECT_EQ(e.feePct, 1);
  EXPECT_EQ(e.work, (IncomeIndexing{IncomePace::Percent, 2}));
  // Fixed needs no growth, so its percent stays 0.
  EXPECT_EQ(e.socSec, (IncomeIndexing{IncomePace::Fixed, 0}));
  EXPECT_EQ(e.successAge, 92);
  EXPECT_EQ(e.unknownJson, start.unknownJson) << "a newer version's members stay";
}

// Each value is the upper end of its range and must still pass. The entries also cover the
// spellings a user may type: a share with or without "%", and an amount with thousands separators.
TEST(PlanAssumptionsDialog, OkAcceptsEachMaximum) {
  PlanAssumptionsDialog dialog(PlanExtension{}, 65);
  dialog.show();
  using F = AssumptionsField;
  dialog.allocation()->item(0, 0)->setText(QStringLiteral("100"));
  dialog.allocation()->item(0, 1)->setText(QStringLiteral("100%"));
  dialog.box(F::Stocks)->setText(QStringLiteral("100"));
  dialog.box(F::StocksInRetirement)->setText(QStringLiteral("100%"));
  dialog.box(F::Fee)->setText(QStringLiteral("10"));
  dialog.pace(F::Other)->setCurrentIndex(2);
  dialog.box(F::Other)->setText(QStringLiteral("20"));
  dialog.box(F::SuccessAge)->setText(QStringLiteral("100"));
  dialog.box(F::Floor)->setText(QStringLiteral("1,000,000,000"));
  dialog.box(F::Target)->setText(QStringLiteral("100"));
  dialog.accept();
  // Stops here on a refusal and prints the dialog's own reason, which names the box at fault; the
  // comparisons below would only show old values.
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.problem()->text().toStdString();
  const PlanExtension& e = dialog.extension();
  EXPECT_EQ(e.allocation, (std::vector<AllocationPoint>{{100, 100}}));
  EXPECT_EQ(e.stocksPct, 100);
  EXPECT_EQ(e.stocksInRetirementPct, 100);
  EXPECT_EQ(e.feePct, 10);
  EXPECT_EQ(e.other, (IncomeIndexing{IncomePace::Percent, 20}));
  EXPECT_EQ(e.successAge, 100);
  EXPECT_EQ(e.floor, 1e9);
  EXPECT_EQ(e.targetPct, 100);
}

TEST(PlanAssumptionsDialog, CancelAndRestoreDefaults) {
  PlanExtension start;
  // Must differ from the default of 90, or neither the cancelled edit nor the restored default
  // could be told from no change.
  start.targetPct = 75;
  PlanAssumptionsDialog dialog(start, 65);
  dialog.show();
  dialog.box(AssumptionsField::Target)->setText(QStringLiteral("50"));
  dialog.reject();
  EXPECT_EQ(dialog.extension(), start);

  // A second dialog, because the first is closed and still has the typed 50 in its box.
  PlanAssumptionsDialog again(start, 65);
  again.show();
  again.restoreDefaults()->click();
  EXPECT_EQ(again.box(AssumptionsField::Target)->text(), QStringLiteral("90"));
  // The button is seen to change the box; the defaults are checked in the extension after OK.
  again.accept();
  EXPECT_TRUE(IsDefaultExtension(again.extension()));
}

}  // namespace
}  // namespace fundscape

namespace fundscape {
namespace {

// The rule's drop-down shows the boxes of the parameters it reads, each
// labelled; OK keeps what differs from the rule's defaults.
TEST(PlanAssumptionsDialog, TheSpendingRuleShowsItsOwnParameters) {
  PlanAssumptionsDialog dialog(PlanExtension{}, 65);
  dialog.show();
  EXPECT_EQ(dialog.rule()->currentText(), QStringLiteral("constant"));
  const auto params = SpendingParams();
  // The constant rule reads none of the parameters, so their boxes are all hidden, yet each must
  // already have its label.
  for (std::size_t i = 0; i < params.size(); ++i) {
    EXPECT_FALSE(dialog.ruleParam(static_cast<int>(i))->isVisible()) << i;
    EXPECT_TRUE(HasBuddy(dialog, dialog.ruleParam(static_cast<int>(i)))) << i;
  }
  EXPECT_TRUE(HasBuddy(dialog, dialog.rule()));
  EXPECT_TRUE(HasBuddy(dialog, dialog.box(AssumptionsField::MinSpending)));
  dialog.rule()->setCurrentIndex(dialog.rule()->findText(QStringLiteral("floor-ceiling")));
  // ruleParam(i) belongs to SpendingParams()[i], so the ceiling's box is found by its option name
  // and not by a fixed position.
  int ceiling = -1;
  for (std::size_t i = 0; i < params.size(); ++i) {
    EXPECT_EQ(dialog.ruleParam(static_cast<int>(i))->isVisible(), params[i].UsedBy(SpendingRuleKind::FloorCeiling))
        << params[i].option;
    if (params[i].option == "--rule-ceiling") ceiling = static_cast<int>(i);
  }
  // Keeps the -1 of a failed search from being used as an index.
  ASSERT_GE(ceiling, 0);
  dialog.ruleParam(ceiling)->setText(QStringLiteral("90"));
  dialog.accept();
  // A QDialog that has not finished also reports Rejected, so the visible problem text is what
  // shows that OK was refused.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(dialog.problem()->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.problem()->text().contains(QStringLiteral("ceiling"))) << dialog.problem()->text().toStdString();
  dialog.ruleParam(ceiling)->setText(QStringLiteral("110"));
  dialog.box(AssumptionsField::MinSpending)->setText(QStringLiteral("2,500"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Only the ceiling is listed: the rule's other parameters were left at their defaults. "2,500"
  // is read as 2500.
  EXPECT_EQ(dialog.extension().spending, (PlanSpending{"floor-ceiling", {{"ceiling", 110}}, 2500}));
}

}  // namespace
}  // namespace fundscape
