// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plan_files.h"
#include "model/version.h"

#include <sys/stat.h>

#include <algorithm>

#include "model/advanced_inputs.h"
#include "plan_fixture.h"
#include "storage/plan_file.h"

namespace fundscape {
namespace {

// What a failed file step must leave as it was.
struct PlanSnapshot {
  // Copies by value, so later changes to the state cannot reach the snapshot. It holds the live
  // records as well as the saved copies used by the change check, because a failed step must
  // disturb neither. The name, the title and the grid are not part of it; tests check those
  // directly.
  explicit PlanSnapshot(const AppState& s) : B(s.B), A(s.A), tempB(s.tempB), tempA(s.tempA), recentFiles(s.recentFiles) {}
  BasicPlanRecord B;
  AdvancedPlanRecord A;
  BasicPlanRecord tempB;
  AdvancedPlanRecord tempA;
  std::array<std::string, 10> recentFiles;
};

using testing::ReadFileText;
using testing::WriteFileText;

class PlanFiles : public testing::PlanFixture {
 protected:
  // A saved plan at `name` with the current age 40 in the grid, then a new plan in memory.
  std::string SavedPlan(const std::string& name) {
    NewCFN(*state, window);
    EditGrid("40");
    GetAdvancedInputs(state->A, *state->grid);
    // The name has to come after `NewCFN`, which sets it back to "<untitled>", and before
    // `SaveCFN`, which refuses that name.
    state->CFN = (dir / name).string();
    EXPECT_EQ(SaveCFN(*state, window), 1);
    NewCFN(*state, window);
    return (dir / name).string();
  }
};

TEST_F(PlanFiles, NewPlanRunsTheReloadSequenceAndCountsAsUnchanged) {
  state->CFN = "/somewhere/old.pln";
  NewCFN(*state, window);
  EXPECT_EQ(state->CFN, "<untitled>");
  EXPECT_EQ(window.title, std::string("Fundscape  v") + kVersionText + "    " + "<untitled>");
  EXPECT_EQ(window.status, "  New financial plan created ...");
  // The order counts: inputs first, then both sets of results, and the grid and chart after the
  // figures they show.
  EXPECT_EQ(window.steps, (std::vector<std::string>{"LoadBasicInputs", "LoadBasicResults",
                                                    "LoadAdvancedResults", "GridRepaint", "DrawChart"}));
  EXPECT_EQ(state->grid->GetCell(1, 1), "Current Age");
  EXPECT_EQ(state->B.ZeroYear, 89);
  EXPECT_EQ(state->A.ZeroYear, 89);
  EXPECT_EQ(FileChanged(*state), 0);
  EXPECT_FALSE(PlanChanged(*state));
}

TEST_F(PlanFiles, AGridEditCountsUntilItIsUndoneByHand) {
  NewCFN(*state, window);
  const std::string age = state->grid->GetCell(1, 2);
  EditGrid("31");
  EXPECT_EQ(FileChanged(*state), 1);
  // The change check compares contents, not the fact that an edit took place. Typing the old age
  // back makes the plan unchanged again.
  EditGrid(age);
  EXPECT_EQ(FileChanged(*state), 0);

  state->B.RetAge = 66;
  EXPECT_EQ(FileChanged(*state), 1);
  state->B.RetAge = 65;
  EXPECT_EQ(FileChanged(*state), 0);
  // The contents equal the saved copy again here, so the flag alone must be enough to make the
  // plan count as changed.
  state->B.ChangedFlag = 1;
  EXPECT_TRUE(PlanChanged(*state));
}

TEST_F(PlanFiles, SaveWritesBothRecordsAndTakesNewSavedCopies) {
  NewCFN(*state, window);
  state->CFN = (dir / "plans" / "Mine.pln").string();
  // The old file is longer than a plan. If its bytes were merely overwritten from the start, a
  // tail of x would remain and the comparison below would fail.
  WriteFileText(state->CFN, std::string(200000, 'x'));  // an older, longer file
  EditGrid();
  GetAdvancedInputs(state->A, *state->grid);
  state->B.ChangedFlag = 1;
  // Has to be taken before the save, which clears the flag in memory but writes it to the file as
  // 1.
  const std::string image = RecordImage(state->B, state->A);  // the flag as it stood

  ASSERT_EQ(SaveCFN(*state, window), 1);
  EXPECT_EQ(ReadFileText(state->CFN), image);
  EXPECT_EQ(state->B.ChangedFlag, 0);
  EXPECT_FALSE(PlanChanged(*state));
  EXPECT_EQ(state->recentFiles[0], state->CFN);
  EXPECT_EQ(window.status, "  File saved");
}

TEST_F(PlanFiles, SaveRefusesTheUntitledPlan) {
  NewCFN(*state, window);
  EditGrid();
  EXPECT_EQ(SaveCFN(*state, window), 0);
  EXPECT_TRUE(PlanChanged(*state));
  EXPECT_EQ(state->recentFiles[0], "");
  // Refusing must also mean that no file of that literal name appears in the working folder.
  EXPECT_FALSE(std::filesystem::exists("<untitled>"));
}

TEST_F(PlanFiles, EveryFailingSaveStepLeavesTheFileAndTheStateUntouched) {
  const std::string file = SavedPlan("old.pln");
  const std::string oldBytes = ReadFileText(file);
  // The steps from creating the new file to renaming it into place. As the rename comes last, the
  // old file keeps its contents until the new one is complete.
  for (const WriteStep step : {WriteStep::Open, WriteStep::Chmod, WriteStep::Write, WriteStep::Sync,
                               WriteStep::Close, WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    state->CFN = file;
    state->recentFiles = {};
    EditGrid("50");
    GetAdvancedInputs(state->A, *state->grid);
    state->B.ChangedFlag = 1;
    // Taken after the edit and the raised flag, so it records the unsaved work that the failed
    // save has to leave alone.
    const PlanSnapshot before(*state);
    // A marker text: if it survives, `SaveCFN` left the status line alone and handed the reason
    // back through `error`.
    window.status = "before";

    WriteFaults faults;
    faults.failAt = step;
    std::string error;
    EXPECT_EQ(SaveCFN(*state, window, &error, &faults), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileText(file), oldBytes);
    EXPECT_EQ(dir.CountEntries(), 3u);  // plans, files, old.pln: no temporary file
    EXPECT_TRUE(SameBytes(state->B, before.B));
    EXPECT_TRUE(SameBytes(state->A, before.A));
    EXPECT_TRUE(SameBytes(state->tempB, before.tempB));
    EXPECT_TRUE(SameBytes(state->tempA, before.tempA));
    EXPECT_EQ(state->recentFiles, before.recentFiles);
    EXPECT_EQ(window.status, "before");
  }
}

TEST_F(PlanFiles, OpeningAFileRecomputesWhatItStored) {
  const std::string file = SavedPlan("p.pln");
  static BasicPlanRecord B;
  static AdvancedPlanRecord A;
  // Reads the file into separate records, so that it can be given wrong derived values without
  // going through the program's own calculation.
  ASSERT_EQ(ReadPlanFile(file, B, A), PlanReadResult::Ok);
  B.ZeroYear = 5;  // derived fields that disagree with the inputs
  A.Years[50].EndNW = -1;
  B.ChangedFlag = 1;
  ASSERT_TRUE(WritePlanFile(file, B, A));

  dialogs.names.push_back(file);
  SelectCFN(*state, window, dialogs, paths);
  EXPECT_EQ(dialogs.fileDialogs, (std::vector<std::string>{"open " + paths.plansDir.string()}));
  EXPECT_EQ(state->CFN, file);
  EXPECT_EQ(window.title, std::string("Fundscape  v") + kVersionText + "    " + file);
  EXPECT_EQ(window.status, "  File opened");
  EXPECT_EQ(ReadText(state->A.Lines[1].Age), "40");
  // The file says 5. Only a calculation from the stored inputs gives 89, just as the end value of
  // -1 must become at least 0.
  EXPECT_EQ(state->B.ZeroYear, 89);
  const double endNW = state->A.Years[50].EndNW;
  EXPECT_GE(endNW, 0.0);
  // Opening an ordinary plan file drops a stored flag of 1. Restoring a session, in contrast,
  // keeps it.
  EXPECT_EQ(state->B.ChangedFlag, 0);
  EXPECT_FALSE(PlanChanged(*state));
  EXPECT_EQ(state->recentFiles[0], file);

  dialogs.names.push_back(std::nullopt);  // the dialog starts at the current file now
  SelectCFN(*state, window, dialogs, paths);
  EXPECT_EQ(dialogs.fileDialogs.back(), "open " + file);
}

TEST_F(PlanFiles, ARefusedFileLeavesThePlanTheNameAndTheTitle) {
  const std::string good = SavedPlan("good.pln");
  dialogs.names.push_back(good);
  SelectCFN(*state, window, dialogs, paths);
  // Opens a good plan and then leaves an edit unsaved. The refused files below must not cost the
  // user this 33.
  EditGrid("33");  // unsaved work
  GetAdvancedInputs(state->A, *state->grid);

  std::filesystem::create_directory(dir / "folder.pln");
  // Opening a pipe for reading normally waits until something writes to it, so a load that simply
  // opened the path would hang here. The refusal has to come without such a wait.
  ASSERT_EQ(::mkfifo((dir / "pipe.pln").c_str(), 0600), 0);
  WriteFileText(dir / "big.pln", std::string(200000, 'b'));
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {(dir / "folder.pln").string(), "Not a plan file: "},
      {(dir / "pipe.pln").string(), "Not a plan file: "},
      {(dir / "big.pln").string(), "Not a plan file: "},
      {(dir / "typed.pln").string(), "File not found: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlanSnapshot before(*state);
    dialogs.names.push_back(c.name);
    dialogs.answers.push_back(mb::kIdOk);
    SelectCFN(*state, window, dialogs, paths);
    EXPECT_EQ(state->CFN, good);
    EXPECT_EQ(window.title, std::string("Fundscape  v") + kVersionText + "    " + good);
    EXPECT_EQ(window.status, "  " + c.message + c.name);
    // The log is not cleared between cases, so the newest box is the one to check, and the log
    // must not be empty before `back` is called.
    ASSERT_FALSE(dialogs.boxes.empty());
    EXPECT_EQ(dialogs.boxes.back().text, c.message + c.name);
    EXPECT_EQ(dialogs.boxes.back().style, 0x2030);
    EXPECT_TRUE(SameBytes(state->B, before.B));
    EXPECT_TRUE(SameBytes(state->A, before.A));
    EXPECT_EQ(state->grid->GetCell(1, 2), "33");
    EXPECT_EQ(state->recentFiles, before.recentFiles);
  }
  // Trying to open a missing name must not create the file.
  EXPECT_FALSE(std::filesystem::exists(dir / "typed.pln"));
}

TEST_F(PlanFiles, APathOf300CharactersIsKeptWhole) {
  std::filesystem::path folder = dir.path();
  while (folder.string().size() < 200) folder /= std::string(40, 'd');
  std::filesystem::create_directories(folder);
  // Joining with an empty name adds the closing separator, so the file name can be appended as
  // plain text.
  std::string name = (folder / "").string();
  // Pads the name to exactly 300 characters: with a folder part of 230, 66 letters and the 4 of
  // ".pln" make up the rest. The loop above stops soon after 200, so the last part of the path
  // stays short enough for a usual file system.
  name += std::string(300 - name.size() - 4, 'n') + ".pln";
  ASSERT_EQ(name.size(), 300u);

  NewCFN(*state, window);
  dialogs.names.push_back(std::filesystem::path(name));
  ASSERT_EQ(SaveCFNAs(*state, window, dialogs, paths), 1);
  EXPECT_EQ(state->CFN, name);
  EXPECT_EQ(state->recentFiles[0], name);
  EXPECT_EQ(window.title, std::string("Fundscape  v") + kVersionText + "    " + name);
  EXPECT_EQ(std::filesystem::file_size(name), 68585u);
}

TEST_F(PlanFiles, AFailedSaveAsIsReportedAndKeepsThePlanChanged) {
  NewCFN(*state, window);
  EditGrid();
  // The missing folder makes the write fail after the user has picked a name.
  const std::string name = (dir / "no-such-folder" / "a.pln").string();
  dialogs.names.push_back(std::filesystem::path(name));
  dialogs.answers.push_back(mb::kIdOk);
  EXPECT_EQ(SaveCFNAs(*state, window, dialogs, paths), 0);
  EXPECT_EQ(window.status, "  File not saved: " + name);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text.rfind("File not saved: " + name, 0), 0u);
  EXPECT_TRUE(PlanChanged(*state));

  dialogs.names.push_back(std::nullopt);
  // Returns 0 just like a failed save, so the caller keeps the plan in both cases. Only the
  // failure shows a box.
  EXPECT_EQ(SaveCFNAs(*state, window, dialogs, paths), 0);
  EXPECT_EQ(dialogs.boxes.size(), 1u);  // a cancelled dialog is no failure to report
}

TEST_F(PlanFiles, StartUpRule) {
  const std::string last = SavedPlan("last.pln");
  std::filesystem::create_directory(dir / "folder.pln");
  struct Case {
    const char* what;
    std::string cfn;
    bool session;
    std::string expectedCfn;
    std::string expectedStatus;
    bool message;
  };
  // A last file that is gone leads to a new plan without a word, while a folder in its place is
  // reported first. With the session turned on, a missing session file also gives a new plan; the
  // last file is not tried instead.
  const Case cases[] = {
      {"last file", last, false, last, "  File opened", false},
      {"last file gone", (dir / "gone.pln").string(), false, "<untitled>", "  New financial plan created ...",
       false},
      {"no last file", "", false, "<untitled>", "  New financial plan created ...", false},
      {"untitled", "<untitled>", false, "<untitled>", "  New financial plan created ...", false},
      {"last file a folder", (dir / "folder.pln").string(), false, "<untitled>",
       "  New financial plan created ...", true},
      {"no session file", last, true, "<untitled>", "  New financial plan created ...", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto fresh = std::make_unique<AppState>();
    fresh->CFN = c.cfn;
    fresh->settings.AutoSaveSession = c.session ? 1 : 0;
    dialogs.boxes.clear();
    // An answer is queued only where a box is expected, so none is left over for a later case.
    if (c.message) dialogs.answers.push_back(mb::kIdOk);
    // The counts below are meant per start, so steps of earlier cases must not add up.
    window.steps.clear();
    StartUp(*fresh, window, dialogs, paths);
    EXPECT_EQ(fresh->CFN, c.expectedCfn);
    EXPECT_EQ(window.status, c.expectedStatus);
    // One reload sequence, whichever way the plan came.
    EXPECT_EQ(std::count(window.steps.begin(), window.steps.end(), "LoadBasicInputs"), 1);
    EXPECT_EQ(std::count(window.steps.begin(), window.steps.end(), "DrawChart"), 1);
    EXPECT_EQ(dialogs.boxes.size(), c.message ? 1u : 0u);
    EXPECT_FALSE(PlanChanged(*fresh));
    EXPECT_EQ(fresh->B.ZeroYear, 89);
  }
}

TEST_F(PlanFiles, APlanNamedAtStartTakesThePlaceOfTheStartUpRulesPlan) {
  const std::string last = SavedPlan("last.pln");
  const std::string named = SavedPlan("Named.pln");
  WriteFileText(dir / "short.pln", "short");
  NewCFN(*state, window);
  EditGrid("52");
  // The session holds age 52 while both plan files hold 40, so the age alone tells where a plan
  // came from.
  ASSERT_TRUE(SaveSession(*state, paths));
  struct Case {
    const char* what;
    std::string argument;
    bool session;
    std::string expectedCfn;
    std::string expectedStatus;
    std::string message;  // the refusal shown before the start-up rule runs
  };
  // A plan named at the start wins over both the session and the last file. If it is refused, the
  // reason is shown and the usual rule decides: the last file with the session off, the session
  // with it on.
  const Case cases[] = {
      {"named file", named, false, named, "  File opened", ""},
      {"relative to the working folder", "./Named.pln", false, named, "  File opened", ""},
      {"named file before the session", named, true, named, "  File opened", ""},
      {"missing: the last file follows", (dir / "gone.pln").string(), false, last, "  File opened",
       "File not found: " + (dir / "gone.pln").string()},
      {"no plan: the session follows", (dir / "short.pln").string(), true, last,
       "  Welcome to Fundscape  ...  last session restored  ...",
       "Not a plan file: " + (dir / "short.pln").string()},
  };
  const auto workingFolder = std::filesystem::current_path();
  // Makes "./Named.pln" point into the test folder. The expected name is the full path, so the
  // relative argument has to be resolved on opening.
  std::filesystem::current_path(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto fresh = std::make_unique<AppState>();
    // A restored session goes by the name already in the state, which is why the last case ends
    // with this name although the session was saved untitled.
    fresh->CFN = last;
    fresh->settings.AutoSaveSession = c.session ? 1 : 0;
    fresh->startPlan = c.argument;
    dialogs.boxes.clear();
    if (!c.message.empty()) dialogs.answers.push_back(mb::kIdOk);
    StartUp(*fresh, window, dialogs, paths);
    EXPECT_EQ(fresh->CFN, c.expectedCfn);
    EXPECT_EQ(window.title, "Fundscape  v3.06    " + c.expectedCfn);
    EXPECT_EQ(window.status, c.expectedStatus);
    ASSERT_EQ(dialogs.boxes.size(), c.message.empty() ? 0u : 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(dialogs.boxes[0].text, c.message);
    }
    // In the third case the session is on, but the named file wins, so the age is 40. The 52
    // appears only when the refusal leads to the session.
    EXPECT_EQ(ReadText(fresh->A.Lines[1].Age), c.session && c.expectedCfn != named ? "52" : "40");
    EXPECT_EQ(fresh->startPlan, "");  // taken once
    EXPECT_FALSE(PlanChanged(*fresh));
  }
  // The working folder belongs to the whole process, so leaving it changed would affect the tests
  // that follow.
  std::filesystem::current_path(workingFolder);
}

TEST_F(PlanFiles, TheSessionRestoresAChangedPlanAsChanged) {
  NewCFN(*state, window);
  state->CFN = (dir / "plans" / "named.pln").string();
  EditGrid("45");
  state->B.ChangedFlag = 1;
  ASSERT_TRUE(SaveSession(*state, paths));
  // The plan goes into the session file only; its own named file must not be created by this.
  EXPECT_FALSE(std::filesystem::exists(state->CFN));

  auto next = std::make_unique<AppState>();
  // The session file supplies the plan and its flag, while the name is set in the new state
  // beforehand.
  next->CFN = state->CFN;
  next->settings.AutoSaveSession = 1;
  StartUp(*next, window, dialogs, paths);
  EXPECT_EQ(ReadText(next->A.Lines[1].Age), "45");
  EXPECT_EQ(next->B.ChangedFlag, 1);
  EXPECT_TRUE(PlanChanged(*next));
  EXPECT_EQ(window.title, std::string("Fundscape  v") + kVersionText + "    " + state->CFN);
  EXPECT_EQ(window.status, "  Welcome to Fundscape  ...  last session restored  ...");
  // Restoring a session is not opening a file, so the name does not enter the recent list.
  EXPECT_EQ(next->recentFiles[0], "");
}

TEST_F(PlanFiles, ASessionFileThatIsNoPlanGivesANewPlan) {
  WriteFileText(paths.sessionFile, "short");
  state->settings.AutoSaveSession = 1;
  // The name must not survive: with no plan loaded from the bad session, keeping it would let a
  // later save write the new plan under that name.
  state->CFN = "/x/a.pln";
  dialogs.answers.push_back(mb::kIdOk);
  StartUp(*state, window, dialogs, paths);
  EXPECT_EQ(state->CFN, "<untitled>");
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "Not a plan file: " + paths.sessionFile.string());
}

}  // namespace
}  // namespace fundscape
