// SPDX-License-Identifier: GPL-3.0-or-later
// The plan's extension through every place a plan goes: its file, the
// session, the recovery file, the changed-state check and the undo history.
#include <algorithm>
#include <filesystem>

#include "app/plan_files.h"
#include "app/plan_history.h"
#include "app/recovery_file.h"
#include "model/advanced_inputs.h"
#include "plan_fixture.h"
#include "storage/plan_file.h"

namespace fundscape {
namespace {

using testing::ReadFileText;
using testing::WriteFileText;

// Follows a plan's extension through saving, reopening, session, recovery and undo. `EveryValue`
// fills the extension with distinctive values, including JSON under an unknown key, so that a
// value lost on the way breaks the equality check. A test typically writes from `state` and reads
// into a separate `AppState`, so nothing can survive through memory. The other tests cover files
// that hold only the two records, settings standing in for missing values, and a damaged block.
PlanExtension EveryValue() {
  PlanExtension e;
  e.allocation = {{35, 85}, {70, 30}};
  e.stocksPct = 72;
  e.stocksInRetirementPct = 33;
  e.feePct = 0.4;
  e.socSec = {IncomePace::Fixed, 0};
  e.work = {IncomePace::Percent, 2.5};
  e.other = {IncomePace::Percent, -1};
  e.basicIncome = {IncomePace::Percent, 1};
  e.successAge = 98;
  e.floor = 20000;
  e.targetPct = 80;
  e.unknownJson = R"({"later":{"x":[1,2,3]}})";
  return e;
}

class PlanExtensionFiles : public testing::PlanFixture {
 protected:
  // A state with the same settings but no plan, as another run of the program would start with.
  // Only what a file carries can bring the plan back.
  std::unique_ptr<AppState> Fresh() {
    auto next = std::make_unique<AppState>();
    next->settings = state->settings;
    return next;
  }
};

TEST_F(PlanExtensionFiles, EveryValueComesBackThroughSaveReopenSessionAndRecovery) {
  NewCFN(*state, window);
  state->ext = EveryValue();
  EXPECT_EQ(FileChanged(*state), 1) << "the extension counts as a change";
  state->CFN = (dir / "plans" / "mine.pln").string();
  ASSERT_EQ(SaveCFN(*state, window), 1);
  EXPECT_EQ(FileChanged(*state), 0);
  // The extension follows the fixed-size records, so the file has to grow beyond their size.
  EXPECT_GT(std::filesystem::file_size(state->CFN), kPlanFileSize);

  auto reopened = Fresh();
  reopened->CFN = state->CFN;
  ASSERT_TRUE(OpenCFN(*reopened, window, dialogs));
  // Opening alone does not finish the job: the plan is recomputed and shown by this step before
  // its change state is checked.
  ReloadSequence(*reopened, window);
  EXPECT_EQ(reopened->ext, EveryValue());
  EXPECT_EQ(FileChanged(*reopened), 0);

  ASSERT_TRUE(SaveSession(*state, paths));
  auto restored = Fresh();
  restored->settings.AutoSaveSession = 1;
  StartUp(*restored, window, dialogs, paths);
  EXPECT_EQ(restored->ext, EveryValue());
  EXPECT_FALSE(PlanChanged(*restored));

  // A change of the extension alone is a change worth keeping at an unasked end.
  state->ext.feePct = 1.25;
  // With the session turned off, the unasked end has to put the changed plan into a recovery file.
  state->settings.AutoSaveSession = 0;
  ASSERT_TRUE(EndWithoutUser(*state, window, paths, 1));
  ASSERT_EQ(RecoveryEntries(paths).size(), 1u);
  auto recovered = Fresh();
  // Yes accepts the offer to recover the plan; the answer must be queued before the start asks.
  dialogs.answers = {mb::kIdYes};
  StartUp(*recovered, window, dialogs, paths);
  PlanExtension want = EveryValue();
  want.feePct = 1.25;
  EXPECT_EQ(recovered->ext, want);
  // The recovered fee of 1.25 was never saved to the plan's own file, which still holds 0.4, so
  // the plan has to count as changed.
  EXPECT_TRUE(PlanChanged(*recovered));
}

// Plans of old, and plans at the defaults, keep the 68,585 bytes of old.
TEST_F(PlanExtensionFiles, PlansWithoutAnExtensionStayByteForByte) {
  const std::filesystem::path corpus = std::filesystem::path(FUNDSCAPE_TEST_DATA).parent_path().parent_path() / "fuzz" / "corpus" / "plan_file";
  int fixtures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    // Only inputs of exactly the record size take part; shorter, longer or extended ones could not
    // come back byte for byte.
    if (std::filesystem::file_size(entry.path()) != kPlanFileSize) continue;
    ++fixtures;
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = ReadFileText(entry.path());
    // `Fresh` copies the settings out of the old state before the assignment destroys it. The new
    // state keeps one input's plan from leaking into the next.
    state = Fresh();
    state->CFN = (dir / "plans" / "copy.pln").string();
    WriteFileText(state->CFN, bytes);
    ASSERT_TRUE(OpenCFN(*state, window, dialogs));
    EXPECT_TRUE(IsDefaultExtension(state->ext));
    ASSERT_EQ(SaveCFN(*state, window), 1);
    std::string saved = ReadFileText(state->CFN);
    saved.replace(0, 4, bytes.substr(0, 4));  // a save clears the changed flag
    EXPECT_EQ(saved, bytes);
    ASSERT_TRUE(SaveSession(*state, paths));
    EXPECT_EQ(std::filesystem::file_size(paths.sessionFile), kPlanFileSize);
  }
  // Fails if the folder holds no suitable inputs; otherwise the loop could pass without having
  // checked one.
  EXPECT_GE(fixtures, 2);
  NewCFN(*state, window);
  state->CFN = (dir / "plans" / "new.pln").string();
  ASSERT_EQ(SaveCFN(*state, window), 1);
  EXPECT_EQ(ReadFileText(state->CFN), RecordImage(state->B, state->A));
}

TEST_F(PlanExtensionFiles, APlanWithoutItsOwnValuesTakesTheSettingsAndKeepsThemAsItsOwn) {
  NewCFN(*state, window);
  const std::string name = (dir / "plans" / "old.pln").string();
  // Written without an extension argument, so the file holds the two records alone.
  ASSERT_TRUE(WritePlanFile(name, state->B, state->A));
  auto next = Fresh();
  next->settings.success.stocks = 80;
  next->settings.success.stocksInRetirement = 50;
  next->settings.success.successAge = 92;
  next->CFN = name;
  ASSERT_TRUE(OpenCFN(*next, window, dialogs));
  ReloadSequence(*next, window);
  // The plan brings no values of its own, so the settings 80, 50 and 92 fill in. They also have to
  // enter the saved copy, or merely opening the plan would count as an edit.
  EXPECT_EQ(next->ext.stocksPct, 80);
  EXPECT_EQ(next->ext.stocksInRetirementPct, 50);
  EXPECT_EQ(next->ext.successAge, 92);
  EXPECT_FALSE(PlanChanged(*next)) << "opening is no change";
  ASSERT_EQ(SaveCFN(*next, window), 1);
  PlanExtension back;
  auto B = std::make_unique<BasicPlanRecord>();
  auto A = std::make_unique<AdvancedPlanRecord>();
  // Reads the file directly, past the step that fills in settings, to show that the values are now
  // stored in it.
  ASSERT_EQ(ReadPlanFile(name, *B, *A, &back), PlanReadResult::Ok);
  EXPECT_EQ(back, next->ext) << "saved, they are the plan's";
}

TEST_F(PlanExtensionFiles, ABlockThatCannotBeReadLoadsTheRecordsSaysSoOnceAndLeavesTheFile) {
  NewCFN(*state, window);
  EditGrid("47");
  GetAdvancedInputs(state->A, *state->grid);
  std::string block = EncodePlanBlock(EveryValue());
  // Flips one bit in the content just behind the header. The block can still be recognised as one,
  // but its content no longer holds up.
  block[kPlanBlockHeaderSize + 2] ^= 0x01;
  const std::string name = (dir / "plans" / "damaged.pln").string();
  // The records in front of the block are intact, which is why the age 47 must still load.
  const std::string bytes = RecordImage(state->B, state->A) + block;
  WriteFileText(name, bytes);

  auto next = Fresh();
  next->CFN = name;
  dialogs.answers = {mb::kIdOk};
  ASSERT_TRUE(OpenCFN(*next, window, dialogs));
  ReloadSequence(*next, window);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_NE(dialogs.boxes[0].text.find("damaged"), std::string::npos) << dialogs.boxes[0].text;
  EXPECT_EQ(ReadText(next->A.Lines[1].Age), "47");
  // Nothing from the damaged block is used, not even in part; the settings supply the values as
  // for a plan without one.
  EXPECT_EQ(next->ext, ExtensionFromSettings(next->settings.success));
  EXPECT_FALSE(PlanChanged(*next)) << "nothing asks to save it";
  EXPECT_EQ(ReadFileText(name), bytes);
}

TEST_F(PlanExtensionFiles, AnExtensionChangeIsOneUndoStep) {
  NewCFN(*state, window);
  BasicPanelTexts panel;
  // The tracker gets the address of the extension, so the direct assignment below is seen without
  // a call that reports it.
  PlanTracker tracker({state->B, state->A, state->memoryGrid, panel, &state->tempA, &state->ext});
  EXPECT_FALSE(tracker.HasChanges());
  state->ext = EveryValue();
  EXPECT_TRUE(tracker.HasChanges());
  const std::optional<PlanStep> step = tracker.Take();
  ASSERT_TRUE(step);
  EXPECT_EQ(step->kind, PlanChange::EditAssumptions);
  EXPECT_EQ(step->Text(), "Edit Plan Assumptions");
  EXPECT_EQ(step->page, 0) << "shown on whichever page is up";
  // Taking a step also moves the baseline to the present values, so the same change cannot be
  // recorded twice.
  EXPECT_FALSE(tracker.Take()) << "nothing more changed";
  tracker.Restore(*step, StepSide::Before);
  EXPECT_TRUE(IsDefaultExtension(state->ext));
  // Restoring moves the baseline along with the plan. Otherwise the undo itself would look like a
  // fresh edit and become another step.
  EXPECT_FALSE(tracker.HasChanges());
  tracker.Restore(*step, StepSide::After);
  EXPECT_EQ(state->ext, EveryValue());
  // A Raise press never merges with it.
  PlanStep press;
  press.kind = PlanChange::Raise;
  // Works on a copy, so `step` keeps its two sides whatever a merge would do.
  PlanStep edit = *step;
  EXPECT_FALSE(edit.MergeWith(press));
}

}  // namespace
}  // namespace fundscape
