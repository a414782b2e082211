// SPDX-License-Identifier: GPL-3.0-or-later
// Variants of the plan: kept, shown, renamed and deleted, and carried by the
// plan's file, the session, the recovery file, the changed-state check and
// the undo history.
#include "app/plan_variants.h"

#include <filesystem>

#include "app/plan_files.h"
#include "app/plan_history.h"
#include "app/recovery_file.h"
#include "model/advanced_inputs.h"
#include "model/plan_defaults.h"
#include "plan_fixture.h"
#include "storage/plan_file.h"
#include "ui/command_ids.h"

namespace fundscape {
namespace {

using testing::ReadFileText;
using testing::WriteFileText;

// Checks that kept variants survive being renamed, replaced, saved, reopened, recovered, undone
// and redone. KeepThree fills the state with three variants that differ from one another and from
// the plan left on display, and Fresh gives a second state to load into, so equality afterwards
// has to come from what was stored. The variant functions report a refusal by returning false, and
// the tests check the list after refusals as well as successes. The last test needs no plan: it
// checks how command numbers map to kinds of undo step.
class PlanVariants : public testing::PlanFixture {
 protected:
  // Only the settings are copied; the plan and its assumptions are those of a new AppState, so the
  // old plan cannot slip into a comparison.
  std::unique_ptr<AppState> Fresh() {
    auto next = std::make_unique<AppState>();
    next->settings = state->settings;
    return next;
  }
  // Three variants, each a different plan with its own assumptions.
  void KeepThree() {
    // The rounds keep retirement ages 60, 61 and 62 with fees of 0.1, 0.2 and 0.3. Each name is
    // worked out from the list so far, which gives "Variant 1" to "Variant 3".
    for (int i = 0; i < 3; ++i) {
      state->B.RetAge = 60 + i;
      state->ext.feePct = 0.1 * (i + 1);
      // Only the middle variant carries unknown JSON, so a mix-up between neighbours would show in
      // a comparison.
      state->ext.unknownJson = i == 1 ? R"({"later":[1,2]})" : "";
      ASSERT_TRUE(KeepVariant(state->ext, VariantOfPlan(DefaultVariantName(state->ext.variants), state->B,
                                                         state->A, state->ext),
                              false));
    }
    // The plan on display ends at 67 with no fee and no unknown JSON, unlike any of the three
    // variants.
    state->B.RetAge = 67;
    state->ext.feePct = 0;
    state->ext.unknownJson.clear();
  }
};

TEST_F(PlanVariants, DefaultNamesKeepingAtMostThreeAndTheOldestReplaced) {
  NewCFN(*state, window);
  KeepThree();
  ASSERT_EQ(state->ext.variants.size(), 3u);
  EXPECT_EQ(state->ext.variants[0].name, "Variant 1");
  EXPECT_EQ(state->ext.variants[2].name, "Variant 3");
  EXPECT_TRUE(state->ext.variants[0].ext.variants.empty()) << "a variant holds none of its own";
  const PlanVariant fourth = VariantOfPlan("Fourth", state->B, state->A, state->ext);
  // With three held and replacing not allowed, the fourth is refused and the list keeps its size;
  // the same variant goes in once the last argument is true.
  EXPECT_FALSE(KeepVariant(state->ext, fourth, false));
  EXPECT_EQ(state->ext.variants.size(), 3u);
  ASSERT_TRUE(KeepVariant(state->ext, fourth, true));
  EXPECT_EQ(state->ext.variants[0].name, "Variant 2") << "the oldest went";
  EXPECT_EQ(state->ext.variants[2].name, "Fourth");
  // The names held are now "Variant 2", "Variant 3" and "Fourth", so 1 is free again; a name made
  // from the count would have been "Variant 4".
  EXPECT_EQ(DefaultVariantName(state->ext.variants), "Variant 1") << "the first free number";

  // Blanks around the name are trimmed, those inside it stay.
  ASSERT_TRUE(RenameVariant(state->ext, 1, "  Retire at 62 "));
  EXPECT_EQ(state->ext.variants[1].name, "Retire at 62");
  // Refused are an empty name, one of blanks only, one with a line break and one of 61 characters.
  for (const std::string& bad : {std::string(), std::string("   "), std::string("two\nlines"), std::string(61, 'x')})
    EXPECT_FALSE(RenameVariant(state->ext, 1, bad)) << bad;
  // Indexes start at 0, so with three variants 3 is just past the end, as 2 is after the deletion
  // below.
  EXPECT_FALSE(RenameVariant(state->ext, 3, "no such"));
  ASSERT_TRUE(DeleteVariant(state->ext, 0));
  EXPECT_EQ(state->ext.variants.size(), 2u);
  EXPECT_FALSE(DeleteVariant(state->ext, 2));
}

TEST_F(PlanVariants, ThreeVariantsComeBackByteForByteThroughSaveReopenSessionAndRecovery) {
  NewCFN(*state, window);
  EditGrid("44");
  KeepThree();
  ReloadSequence(*state, window);
  EXPECT_EQ(FileChanged(*state), 1) << "a kept variant is a change";
  state->CFN = (dir / "plans" / "three.pln").string();
  ASSERT_EQ(SaveCFN(*state, window), 1);
  const std::string saved = ReadFileText(state->CFN);
  // One plan's records and three variants' records make four times kPlanFileSize the least the
  // file can take.
  EXPECT_GT(saved.size(), kPlanFileSize + 3 * kPlanFileSize) << "each variant holds both records";

  auto reopened = Fresh();
  reopened->CFN = state->CFN;
  ASSERT_TRUE(OpenCFN(*reopened, window, dialogs));
  ReloadSequence(*reopened, window);
  EXPECT_EQ(reopened->ext, state->ext);
  EXPECT_FALSE(PlanChanged(*reopened));
  // This writes over the same file, which is why its bytes were read into saved beforehand.
  ASSERT_EQ(SaveCFN(*reopened, window), 1);
  EXPECT_TRUE(ReadFileText(reopened->CFN) == saved) << "saved again, the same bytes";

  ASSERT_TRUE(SaveSession(*state, paths));
  // The first four bytes are left out of the comparison; from there on the session must match the
  // plan file.
  EXPECT_TRUE(ReadFileText(paths.sessionFile).substr(4) == saved.substr(4));
  auto restored = Fresh();
  restored->settings.AutoSaveSession = 1;
  StartUp(*restored, window, dialogs, paths);
  EXPECT_EQ(restored->ext, state->ext);

  // The new name makes the plan differ from the session just written, so a match after recovery
  // cannot come from the session file.
  ASSERT_TRUE(RenameVariant(state->ext, 0, "Kept at the end"));
  state->settings.AutoSaveSession = 0;
  ASSERT_TRUE(EndWithoutUser(*state, window, paths, 1));
  auto recovered = Fresh();
  dialogs.answers = {mb::kIdYes};
  StartUp(*recovered, window, dialogs, paths);
  EXPECT_EQ(recovered->ext, state->ext);
  EXPECT_TRUE(PlanChanged(*recovered));
}

TEST_F(PlanVariants, ADamagedVariantsPartLoadsThePlanAndItsAssumptionsWithoutThemAndSaysSo) {
  NewCFN(*state, window);
  state->ext.feePct = 0.5;
  KeepThree();
  // KeepThree leaves the fee at 0, so it is set again to have a value that can be recognised after
  // loading.
  state->ext.feePct = 0.5;
  std::string block = EncodePlanBlock(state->ext);
  // A variant's records one byte short, the block's checksum made right again:
  // damage the checksum cannot see, as a faulty writer would leave it.
  const std::size_t plan = block.find("\"plan\":\"");
  ASSERT_NE(plan, std::string::npos);
  // The offset of 8 steps over the key, its colon and the opening quote, so the characters removed
  // come from the value and the JSON around it stays whole.
  block.erase(plan + 8, 4);
  // The length counts neither the block's header nor its checksum. It is stored lowest byte first,
  // so 0x1234 becomes 34 12 00 00.
  const std::uint32_t length = static_cast<std::uint32_t>(block.size() - kPlanBlockOverhead);
  for (int i = 0; i < 4; ++i) block[kPlanBlockMagicSize + 4 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  // The old checksum goes before the new one is computed, and the length is corrected earlier
  // still, because the checksum covers it.
  block.resize(block.size() - 4);
  const std::uint32_t crc = Crc32(block);
  for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
  const std::string name = (dir / "plans" / "damaged.pln").string();
  const std::string bytes = RecordImage(state->B, state->A) + block;
  WriteFileText(name, bytes);

  auto next = Fresh();
  next->CFN = name;
  dialogs.answers = {mb::kIdOk};
  ASSERT_TRUE(OpenCFN(*next, window, dialogs));
  ReloadSequence(*next, window);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_NE(dialogs.boxes[0].text.find("variants"), std::string::npos) << dialogs.boxes[0].text;
  EXPECT_TRUE(next->ext.variants.empty());
  EXPECT_EQ(next->ext.feePct, 0.5) << "the plan's own assumptions still load";
  EXPECT_FALSE(PlanChanged(*next));
  EXPECT_TRUE(ReadFileText(name) == bytes) << "the file stays as it is";
}

TEST_F(PlanVariants, ShowingAVariantSwapsItWithThePlanOnDisplayAsOneUndoStep) {
  NewCFN(*state, window);
  BasicPanelTexts panel;
  PlanTracker tracker({state->B, state->A, state->memoryGrid, panel, &state->tempA, &state->ext});
  state->B.RetAge = 62;
  state->grid->PutCell(1, 2, "41");
  // PutCell changes only the grid, and VariantOfPlan takes the record, so the 41 has to be read
  // into A before the variant is kept.
  GetAdvancedInputs(state->A, *state->grid);
  state->ext.stocksPct = 80;
  state->ext.stocksInRetirementPct = 80;
  ASSERT_TRUE(KeepVariant(state->ext, VariantOfPlan("Early", state->B, state->A, state->ext), false));
  ASSERT_TRUE(tracker.Take(PlanChange::KeepVariant));
  state->B.RetAge = 66;
  // This time the test does not read the grid into A itself; the 45 must still turn up in the
  // variant that the swap leaves behind.
  state->grid->PutCell(1, 2, "45");
  state->ext.stocksPct = 40;
  state->ext.stocksInRetirementPct = 40;
  ASSERT_TRUE(tracker.Take());
  const PlanExtension before = state->ext;
  // Set after the variant was kept, so the check after the swap tells whether the flag stayed put
  // or travelled with the records.
  state->B.ChangedFlag = 1;

  ASSERT_TRUE(ShowVariant(*state, 0));
  EXPECT_EQ(state->B.RetAge, 62);
  EXPECT_EQ(ReadText(state->A.Lines[1].Age), "41");
  EXPECT_NE(state->grid->GetCell(1, 2).find("41"), std::string::npos);
  EXPECT_EQ(state->ext.stocksPct, 80);
  EXPECT_EQ(state->B.ChangedFlag, 1) << "the changed flag stays the file's";
  ASSERT_EQ(state->ext.variants.size(), 1u);
  // "Early" left the list when it was shown, so the plan that takes its place gets the first free
  // default name.
  EXPECT_EQ(state->ext.variants[0].name, "Variant 1");
  auto B = std::make_unique<BasicPlanRecord>();
  auto A = std::make_unique<AdvancedPlanRecord>();
  ASSERT_TRUE(VariantRecords(state->ext.variants[0], *B, *A));
  EXPECT_EQ(B->RetAge, 66);
  EXPECT_EQ(ReadText(A->Lines[1].Age), "45");
  EXPECT_EQ(state->ext.variants[0].ext.stocksPct, 40);

  const std::optional<PlanStep> step = tracker.Take(PlanChange::ShowVariant);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->Text(), "Show Variant");
  tracker.Restore(*step, StepSide::Before);
  EXPECT_EQ(state->B.RetAge, 66);
  EXPECT_NE(state->grid->GetCell(1, 2).find("45"), std::string::npos);
  // The copy taken before the swap includes the variant list, so undo has to bring "Early" back
  // into it too.
  EXPECT_EQ(state->ext, before);
  tracker.Restore(*step, StepSide::After);
  EXPECT_EQ(state->B.RetAge, 62);
  EXPECT_EQ(state->ext.variants[0].name, "Variant 1");
  EXPECT_FALSE(ShowVariant(*state, 1));
}

TEST(PlanVariantCommands, EachVariantCommandIsItsOwnKindOfStep) {
  const struct {
    int id;
    PlanChange kind;
    const char* text;
  } cases[] = {
      {cmd::kKeepVariant, PlanChange::KeepVariant, "Keep as Variant"},
      {cmd::kFirstShowVariant + 2, PlanChange::ShowVariant, "Show Variant"},
      {cmd::kFirstRenameVariant, PlanChange::RenameVariant, "Rename Variant"},
      {cmd::kFirstDeleteVariant + 1, PlanChange::DeleteVariant, "Delete Variant"},
  };
  for (const auto& c : cases) {
    const auto kind = ChangeOfCommand(c.id, true);
    ASSERT_TRUE(kind) << c.id;
    EXPECT_EQ(*kind, c.kind);
    PlanStep step;
    step.kind = c.kind;
    EXPECT_EQ(step.Text(), c.text);
  }
  EXPECT_FALSE(ChangeOfCommand(cmd::kCompareVariants, true)) << "comparing changes no plan";
  // The variant commands are numbered from the first by index, so + 3 would mean a fourth variant,
  // and at most three are kept.
  EXPECT_FALSE(ChangeOfCommand(cmd::kFirstDeleteVariant + 3, true));
}

}  // namespace
}  // namespace fundscape
