// SPDX-License-Identifier: GPL-3.0-or-later
// Variants in the real window: Keep as Variant by key and item, Show, Rename
// and Delete each one undo step, and the comparison on the same paths with
// its table, its lines on the chart, the summary and the clipboard.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>

#include "../../ui/qt/rebuild_window_fixture.h"
#include "app/plan_files.h"
#include "app/qt/plan_undo.h"
#include "app/qt/variants_feature.h"
#include "chart/qt/chart_widget.h"
#include "ui/command_ids.h"

namespace fundscape::testing {
namespace {

// Tests the condition before the clock, so a condition that already holds returns at once and one
// met late still counts. QTest::qWait keeps the event loop running between tries, which lets
// queued results reach the window; a plain sleep would block them. False means the time ran out,
// so callers wrap it in ASSERT_TRUE.
bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(5);
  }
  return true;
}

class VariantsWindowTest : public WindowFixture {
 protected:
  VariantsFeature& Variants() { return *features.variants; }
  // Copies the names in list order, oldest first, so a test checks order and number in a single
  // comparison.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const PlanVariant& v : state->ext.variants) out.push_back(v.name);
    return out;
  }
  // Scripts only the name prompt. With three variants already kept, the command also asks about
  // replacing one, so such a test has to script msgBoxAnswers itself.
  void KeepAs(const std::string& name) {
    dialogs.inputAnswers = {name};
    window->DlgProc(cmd::kKeepVariant);
  }
  QString UndoText() const { return features.undo->UndoAction()->text(); }
};

TEST_F(VariantsWindowTest, KeepShowRenameAndDeleteAreEachOneUndoStep) {
  ASSERT_NE(features.variants, nullptr);
  EXPECT_EQ(window->menuAction(cmd::kKeepVariant)->text(), QStringLiteral("Keep as Variant"));
  EXPECT_TRUE(window->popupMenu("Edit")->actions().contains(window->CommandAction(cmd::kKeepVariant)))
      << "in the Basic edit popup";

  dialogs.inputAnswers = {"Early"};
  // The first variant goes in by the keyboard shortcut, the later ones by command id, so both
  // routes are covered.
  QTest::keyClick(window.get(), Qt::Key_B, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(dialogs.inputs.size(), 1u);
  EXPECT_EQ(dialogs.inputs[0].defaultText, "Variant 1");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Early"}));
  EXPECT_EQ(UndoText(), QStringLiteral("Undo Keep as Variant"));
  EXPECT_TRUE(PlanChanged(*state));

  dialogs.inputAnswers = {""};  // Cancel
  window->DlgProc(cmd::kKeepVariant);
  EXPECT_EQ(Names().size(), 1u);
  KeepAs("Variant 2");
  KeepAs("Variant 3");
  // Three steps for three kept variants: the cancelled prompt in between pushed none.
  EXPECT_EQ(features.undo->Stack().count(), 3);

  // A fourth asks to replace the oldest; No keeps all three.
  dialogs.msgBoxAnswers = {mb::kIdNo};
  window->DlgProc(cmd::kKeepVariant);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Early", "Variant 2", "Variant 3"}));
  EXPECT_NE(dialogs.messages.back().text.find("\"Early\""), std::string::npos) << dialogs.messages.back().text;
  // With Yes, "Early" leaves the front of the list and "Late" joins the end. The single Undo below
  // reverts both, so the replacement has to be one step and not a delete followed by a keep.
  dialogs.msgBoxAnswers = {mb::kIdYes};
  dialogs.inputAnswers = {"Late"};
  window->DlgProc(cmd::kKeepVariant);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Variant 2", "Variant 3", "Late"}));
  features.undo->Undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Early", "Variant 2", "Variant 3"}));

  dialogs.inputAnswers = {"Renamed"};
  // The variant's list index is added to the first command id, so + 1 means the second entry,
  // "Variant 2". The delete further down adds nothing and so takes entry 0, "Early".
  window->DlgProc(cmd::kFirstRenameVariant + 1);
  EXPECT_EQ(Names()[1], "Renamed");
  EXPECT_EQ(UndoText(), QStringLiteral("Undo Rename Variant"));
  features.undo->Undo();
  EXPECT_EQ(Names()[1], "Variant 2");

  window->DlgProc(cmd::kFirstDeleteVariant);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Variant 2", "Variant 3"}));
  EXPECT_EQ(UndoText(), QStringLiteral("Undo Delete Variant"));
  features.undo->Undo();
  EXPECT_EQ(Names().size(), 3u);
}

TEST_F(VariantsWindowTest, ShowingAVariantPutsItOnDisplayAndUndoPutsItBack) {
  const int retAge = Value(state->B.RetAge);
  KeepAs("Now");
  // The plan on display changes; the variant keeps the old one.
  PlanExtension changed = state->ext;
  // "Now" was kept with a fee of 0, and the plan on display gets 1. The differing values show
  // which plan is where after the swap.
  changed.feePct = 1;
  dialogs.assumptionAnswers = {changed};
  window->DlgProc(cmd::kPlanAssumptions);
  const BasicPlanRecord before = state->B;
  // Show swaps the two plans: the display takes the fee of 0 and the list entry takes the plan
  // with 1, so the list still has one entry. Undo swaps them back, name included.
  window->DlgProc(cmd::kFirstShowVariant);
  EXPECT_EQ(state->ext.feePct, 0) << "the variant's assumptions";
  ASSERT_EQ(Names().size(), 1u);
  EXPECT_EQ(state->ext.variants[0].ext.feePct, 1) << "the plan that was on display is a variant now";
  EXPECT_EQ(Value(state->B.RetAge), retAge);
  EXPECT_EQ(UndoText(), QStringLiteral("Undo Show Variant"));
  features.undo->Undo();
  EXPECT_EQ(state->ext.feePct, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Now"}));
  EXPECT_EQ(Value(state->B.Years[40].IntPct), Value(before.Years[40].IntPct));
}

TEST_F(VariantsWindowTest, TheComparisonRunsOnTheSamePathsAndAnEditRerunsOnlyThePlanOnDisplay) {
  // Both variants equal the plan on display. On shared paths their differences have to be exactly
  // 0.0, so the test can compare without a tolerance; separate random paths would leave sampling
  // noise.
  KeepAs("Same");
  KeepAs("Also same");
  VariantsFeature& v = Variants();
  window->menuAction(cmd::kCompareVariants)->trigger();
  ASSERT_TRUE(v.Comparing());
  EXPECT_TRUE(window->menuAction(cmd::kCompareVariants)->isChecked());
  // The runs finish in the background, so the columns are read only once Running() is false.
  ASSERT_TRUE(WaitFor([&] { return !v.Running(); }));
  ASSERT_EQ(v.Columns().size(), 3u);
  // Starts at 1 because column 0 is the plan on display, which the others are measured against.
  for (std::size_t i = 1; i < 3; ++i) {
    ASSERT_TRUE(v.Columns()[i].difference) << i;
    EXPECT_EQ(v.Columns()[i].difference->difference, 0.0);
    EXPECT_EQ(v.Columns()[i].difference->low, 0.0);
    EXPECT_EQ(v.Columns()[i].difference->high, 0.0);
  }

  QTableWidget* table = v.Table();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(v.Panel()->isVisible());
  EXPECT_EQ(table->accessibleName(), QStringLiteral("Plan comparison"));
  EXPECT_EQ(table->columnCount(), 3);
  EXPECT_EQ(table->rowCount(), 11);
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Plan on display"));
  EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("Also same"));
  EXPECT_EQ(table->verticalHeaderItem(0)->text(), QStringLiteral("Retirement age"));
  // Row 10 is the last of the 11 and holds the difference from the plan on display, with its low
  // and high bounds in brackets.
  EXPECT_EQ(table->item(10, 1)->text(), QStringLiteral("+0.0 points (+0.0 to +0.0)"));
  // A screen reader finds a table whose cells have their headings.
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(table);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::Table);
  ASSERT_NE(access->tableInterface(), nullptr);
  // Row 6, column 1: the headings found through the cell must be "Success rate" and "Same".
  QAccessibleInterface* cell = access->tableInterface()->cellAt(6, 1);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->tableCellInterface(), nullptr);
  const QList<QAccessibleInterface*> columnHeads = cell->tableCellInterface()->columnHeaderCells();
  const QList<QAccessibleInterface*> rowHeads = cell->tableCellInterface()->rowHeaderCells();
  ASSERT_EQ(columnHeads.size(), 1);
  ASSERT_EQ(rowHeads.size(), 1);
  EXPECT_EQ(columnHeads[0]->text(QAccessible::Name), QStringLiteral("Same"));
  EXPECT_EQ(rowHeads[0]->text(QAccessible::Name), QStringLiteral("Success rate"));
  // Qt's table cells make their header cells afresh for the caller, unregistered.
  for (QAccessibleInterface* head : columnHeads + rowHeads)
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(head));

  // Each variant's line on the chart, in its own colour.
  ASSERT_NE(v.View(), nullptr);
  EXPECT_EQ(v.View()->lines.size(), 2u);
  // Looks for a colour among both polylines and single lines, since a series may be drawn as
  // either. It reads the scene afresh on each call, so it can be used again after a redraw.
  const auto drawn = [&](int32_t colour) {
    for (const ChartItem& item : window->graphic()->scene().items)
      if (const auto* p = std::get_if<ChartPolyline>(&item); p != nullptr && p->colour == colour) return true;
      else if (const auto* l = std::get_if<ChartLine>(&item); l != nullptr && l->colour == colour) return true;
    return false;
  };
  window->DrawChart();
  EXPECT_TRUE(drawn(kVariantColours[0]));
  EXPECT_TRUE(drawn(kVariantColours[1]));
  EXPECT_FALSE(drawn(kBandMedian)) << "no band until one is picked";
  v.BandChoice()->setCurrentIndex(2);
  // In Qt, setCurrentIndex doesn't emit activated, which is kept for a choice by the user, so the
  // test emits it. Entry 2 gives bandOf 1, the first variant's column, and the band appears
  // without another DrawChart call.
  emit v.BandChoice()->activated(2);
  EXPECT_EQ(v.View()->bandOf, 1);
  EXPECT_TRUE(drawn(kBandMedian));

  // The summary and the clipboard carry the table.
  dialogs.msgBoxAnswers = {mb::kIdOk};
  window->DlgProc(cmd::kSummary);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_NE(dialogs.messages.back().text.find("Success vs. Plan on display: - | +0.0 points"), std::string::npos)
      << dialogs.messages.back().text;
  window->DlgProc(cmd::kCopyChart);
  EXPECT_NE(QGuiApplication::clipboard()->text().toStdString().find("\tPlan on display\tSame\tAlso same"),
            std::string::npos);
  EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull()) << "with the chart";

  // An edit of the plan on display reruns it alone.
  const int displayRuns = v.DisplayRuns(), variantRuns = v.VariantRuns();
  PlanExtension changed = state->ext;
  changed.feePct = 2;
  dialogs.assumptionAnswers = {changed};
  window->DlgProc(cmd::kPlanAssumptions);
  ASSERT_TRUE(WaitFor([&] { return !v.Running(); }));
  EXPECT_EQ(v.DisplayRuns(), displayRuns + 1);
  EXPECT_EQ(v.VariantRuns(), variantRuns) << "the variants' results still hold";
  // A positive difference means the variant beats the plan on display, here with no fee against a
  // fee of 2.
  EXPECT_GT(v.Columns()[1].difference->difference, 0.0) << "the variant without the fee does better";
  EXPECT_LE(v.Columns()[1].difference->low, v.Columns()[1].difference->difference);

  // Undoing it gives back the figures the plan had: nothing runs at all.
  features.undo->Undo();
  ASSERT_TRUE(WaitFor([&] { return !v.Running(); }));
  // Still one more than before the edit: the edit's own run is counted and the undo added none.
  EXPECT_EQ(v.DisplayRuns(), displayRuns + 1);
  EXPECT_EQ(v.Columns()[1].difference->difference, 0.0);

  // The same action switches the comparison off again. Its lines must also leave the shared state,
  // or the chart could go on drawing them.
  window->menuAction(cmd::kCompareVariants)->trigger();
  EXPECT_FALSE(v.Comparing());
  EXPECT_EQ(v.View(), nullptr);
  EXPECT_TRUE(state->comparisonLines.empty());
  EXPECT_FALSE(v.Panel()->isVisible());
}

}  // namespace
}  // namespace fundscape::testing
