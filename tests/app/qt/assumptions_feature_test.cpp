// SPDX-License-Identifier: GPL-3.0-or-later
// "Plan Assumptions ..." in the real window: the item and the key, Cancel,
// OK as one undo step, and the chart, the tables and the success rate
// following the plan's values.
#include <QAction>
#include <QElapsedTimer>
#include <QKeySequence>

#include "../../ui/qt/rebuild_window_fixture.h"
#include "app/plan_files.h"
#include "app/qt/plan_undo.h"
#include "app/qt/success_feature.h"
#include "chart/qt/chart_widget.h"
#include "ui/command_ids.h"

namespace fundscape::testing {
namespace {

// Drives the assumptions dialog through the window with scripted answers, then checks the plan,
// the undo stack and the success band. An answer of nullopt stands for Cancel and a PlanExtension
// for OK. Success results arrive later through the event loop, so a test notes the delivery count,
// triggers the change and then lets WaitFor run the loop until a newer result is in or the time is
// up.
bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so one that already holds succeeds without any
  // waiting.
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    // qWait handles events while it waits; a plain sleep would hold up the deliveries being waited
    // for.
    QTest::qWait(5);
  }
  return true;
}

class AssumptionsWindowTest : public WindowFixture {
 protected:
  // Built on the plan's current assumptions with fixed values for three fields, so calling it
  // again after OK gives the same result and can serve as the expected value.
  PlanExtension Changed() {
    PlanExtension e = state->ext;
    e.feePct = 1;
    e.successAge = 90;
    e.basicIncome = {IncomePace::Fixed, 0};
    return e;
  }
};

TEST_F(AssumptionsWindowTest, TheItemAndTheKeyOpenTheDialogAndCancelChangesNothing) {
  QAction* item = window->menuAction(cmd::kPlanAssumptions);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("Plan Assumptions ..."));
  const BasicPlanRecord before = state->B;
  dialogs.assumptionAnswers = {std::nullopt};
  QTest::keyClick(window.get(), Qt::Key_J, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(dialogs.assumptionStarts.size(), 1u);
  // The dialog must open on the plan's own assumptions and retirement age.
  EXPECT_EQ(dialogs.assumptionStarts[0].ext, state->ext);
  EXPECT_EQ(dialogs.assumptionStarts[0].retAge, Value(state->B.RetAge));
  EXPECT_TRUE(IsDefaultExtension(state->ext));
  EXPECT_TRUE(SameBytes(state->B, before));
  EXPECT_FALSE(features.undo->Stack().canUndo());
}

TEST_F(AssumptionsWindowTest, OkIsOneUndoStepAndBothPlansFollow) {
  // Both rates are read before the dialog, as the fee is taken off them: with a fee of 1, a rate
  // of 6 becomes 5.
  const double basicRate = Value(state->B.Years[40].IntPct);
  const double advancedRate = Value(state->A.Years[40].IntPct);
  dialogs.assumptionAnswers = {Changed()};
  window->menuAction(cmd::kPlanAssumptions)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(state->ext, Changed());
  EXPECT_EQ(Value(state->B.Years[40].IntPct), basicRate - 1) << "the fee comes off at once";
  EXPECT_EQ(Value(state->A.Years[40].IntPct), advancedRate - 1) << "in both plans";
  EXPECT_TRUE(PlanChanged(*state));
  ASSERT_TRUE(features.undo->Stack().canUndo());
  EXPECT_EQ(features.undo->UndoAction()->text(), QStringLiteral("Undo Edit Plan Assumptions"));
  // Three fields changed, yet a single undo takes them all back.
  EXPECT_EQ(features.undo->Stack().count(), 1);

  features.undo->Undo();
  EXPECT_TRUE(IsDefaultExtension(state->ext));
  EXPECT_EQ(Value(state->B.Years[40].IntPct), basicRate);
  EXPECT_EQ(Value(state->A.Years[40].IntPct), advancedRate);
  EXPECT_EQ(window->StatusText(), "  Undone: Edit Plan Assumptions");
  // Undo returns to the values the plan had before the edit, so nothing is left to save.
  EXPECT_FALSE(PlanChanged(*state));
  features.undo->Redo();
  EXPECT_EQ(state->ext, Changed());
  EXPECT_EQ(Value(state->B.Years[40].IntPct), basicRate - 1);
}

TEST_F(AssumptionsWindowTest, TheSuccessRateRunsToThePlansSuccessAge) {
  SuccessFeature* success = features.success;
  ASSERT_NE(success, nullptr);
  int deliveries = success->Deliveries();
  window->menuAction(cmd::kShowSuccess)->trigger();
  // A higher count alone could be reached while a run is still going, so the wait also asks for
  // the run to have ended.
  ASSERT_TRUE(WaitFor([&] { return success->Deliveries() > deliveries && !success->Running(); }));
  ASSERT_NE(success->Current(), nullptr);
  ASSERT_FALSE(success->Current()->band.empty());
  // The band ends at 95 under the plan's first assumptions and at 90 once Changed has set the
  // success age.
  EXPECT_EQ(success->Current()->band.back().age, 95);

  deliveries = success->Deliveries();
  dialogs.assumptionAnswers = {Changed()};
  window->menuAction(cmd::kPlanAssumptions)->trigger();
  // No events are handled between the trigger and this check, so the old band must be dropped
  // within the command itself.
  EXPECT_EQ(success->Current(), nullptr) << "the band of the old success age goes at once";
  EXPECT_TRUE(state->successLines.empty());
  ASSERT_TRUE(WaitFor([&] { return success->Deliveries() > deliveries && !success->Running(); }));
  ASSERT_NE(success->Current(), nullptr);
  EXPECT_EQ(success->Current()->band.back().age, 90);
  // Undone, the band goes again until the run of the plan's old values delivers.
  deliveries = success->Deliveries();
  features.undo->Undo();
  EXPECT_EQ(success->Current(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return success->Deliveries() > deliveries && !success->Running(); }));
  ASSERT_NE(success->Current(), nullptr);
  EXPECT_EQ(success->Current()->band.back().age, 95);
  EXPECT_FALSE(state->successLines.empty());
}

}  // namespace
}  // namespace fundscape::testing
