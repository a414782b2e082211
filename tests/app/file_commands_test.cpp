// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_commands.h"

#include "model/advanced_inputs.h"
#include "plan_fixture.h"
#include "storage/plan_file.h"
#include "app/plan_files.h"

namespace fundscape {
namespace {

using testing::ReadFileText;

// Drives the New, Open, Save, recent-file, clear-history and system commands against a scripted
// set of dialogs and a recording window. A test first brings the shared `state` into a titled,
// untitled, changed or unchanged condition, then queues box answers and file names, and only then
// runs the command, because the command consumes the queues while it runs. What came out is read
// back from the logged boxes and file dialogs, from `state->CFN`, from the grid and from the plan
// or session file on disk. Tests that loop over cases call `NewCFN` and clear the box log in each
// pass, since both outlive a case.
constexpr const char* kNewPrompt = "Save changes to the current file?";
constexpr const char* kClosePrompt = "The file has been changed. Save the changes?";

class FileCommands : public testing::PlanFixture {
 protected:
  void SetUp() override { NewCFN(*state, window); }

  // The plan was saved as `name`, then edited in the grid.
  std::string TitledAndChanged(const std::string& name = "mine.pln") {
    // The name must be set before the save, because `SaveCFN` refuses the untitled plan. The edit
    // comes after it, so on a new plan the file keeps the default age 30 while the grid shows 44.
    state->CFN = (dir / "plans" / name).string();
    EXPECT_EQ(SaveCFN(*state, window), 1);
    EditGrid("44");
    return state->CFN;
  }

  // Looks at the age cell of the first line, so it means something only after the test has typed
  // "44" there. Any other text, such as the default age of a new plan, counts as a reset.
  bool WasReset() { return state->grid->GetCell(1, 2) != "44"; }

  void ExpectPrompt(const char* text) {
    // Exactly one box is required, so a caller that loops has to clear the log first. A failure
    // here leaves this helper only; the calling test goes on.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, text);
    EXPECT_EQ(dialogs.boxes[0].style, 0x2023);
    EXPECT_EQ(dialogs.boxes[0].title, "Save Changes");
  }
};

TEST_F(FileCommands, NewWithoutChangesAsksNothing) {
  // Only the name changes, not the plan, so the change check finds nothing to save and the file
  // need not exist.
  state->CFN = "/x.pln";
  NewCommand(*state, window, dialogs, paths);
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(state->CFN, "<untitled>");
}

TEST_F(FileCommands, NewPromptAnswers) {
  struct Case {
    const char* what;
    int answer;
    bool reset;
    bool saved;
  };
  const Case cases[] = {
      {"Yes", mb::kIdYes, true, true},
      {"No", mb::kIdNo, true, false},
      {"Cancel", mb::kIdCancel, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The Cancel case leaves its edited plan in place, so each pass has to start from a new one.
    NewCFN(*state, window);
    dialogs.boxes.clear();
    // Each answer gets its own file, for example Yes.pln, so a file written by an earlier case
    // cannot satisfy a later check.
    const std::string file = TitledAndChanged(std::string(c.what) + ".pln");
    dialogs.answers.push_back(c.answer);
    NewCommand(*state, window, dialogs, paths);
    ExpectPrompt(kNewPrompt);
    EXPECT_EQ(WasReset(), c.reset);
    EXPECT_EQ(state->CFN, c.reset ? "<untitled>" : file);

    // Static storage keeps two large records off the stack. They keep their values between passes,
    // which is why the read has to succeed before they are looked at.
    static BasicPlanRecord B;
    static AdvancedPlanRecord A;
    ASSERT_EQ(ReadPlanFile(file, B, A), PlanReadResult::Ok);
    // The helper saved age 30 before typing 44. The file can hold 44 only if the Yes answer made a
    // second save that took in the grid.
    EXPECT_EQ(ReadText(A.Lines[1].Age), c.saved ? "44" : "30");
  }
}

TEST_F(FileCommands, YesOnAnUntitledPlanOffersSaveAsAndItsCancelKeepsThePlan) {
  EditGrid("44");
  dialogs.answers.push_back(mb::kIdYes);
  // An empty name plays the user cancelling the file dialog.
  dialogs.names.push_back(std::nullopt);
  NewCommand(*state, window, dialogs, paths);
  EXPECT_EQ(dialogs.fileDialogs, (std::vector<std::string>{"save " + paths.plansDir.string()}));
  EXPECT_FALSE(WasReset());
  EXPECT_EQ(state->CFN, "<untitled>");
  // The cancelled Save As has to stop the New as well; otherwise the answer Yes would end in
  // losing the plan.
  EXPECT_TRUE(PlanChanged(*state));
}

TEST_F(FileCommands, AFailedSaveAsAbandonsTheNewThatAskedForIt) {
  EditGrid("44");
  // The folder "gone" is never created, so the write fails although the user chose a name.
  const std::string name = (dir / "gone" / "a.pln").string();
  // Answers are used in the order the boxes appear: Yes for the prompt, OK for the failure
  // message.
  dialogs.answers = {mb::kIdYes, mb::kIdOk};
  dialogs.names.push_back(std::filesystem::path(name));
  NewCommand(*state, window, dialogs, paths);
  ASSERT_EQ(dialogs.boxes.size(), 2u);  // the prompt, then the failure
  // Finding the text at position 0 makes this a prefix check. The reason that follows the name is
  // left open here.
  EXPECT_EQ(dialogs.boxes[1].text.rfind("File not saved: " + name, 0), 0u);
  EXPECT_EQ(window.status, "  File not saved: " + name);
  EXPECT_FALSE(WasReset());
  EXPECT_TRUE(PlanChanged(*state));
}

TEST_F(FileCommands, YesThenSaveAsSavesAndGoesOn) {
  EditGrid("44");
  const std::string name = (dir / "plans" / "new.pln").string();
  dialogs.answers.push_back(mb::kIdYes);
  dialogs.names.push_back(std::filesystem::path(name));
  dialogs.names.push_back(std::nullopt);  // the Open dialog that follows
  OpenCommand(*state, window, dialogs, paths);
  EXPECT_EQ(dialogs.fileDialogs.size(), 2u);
  // The save has already made the new name current, so the Open dialog starts at that file and not
  // at the plans folder.
  EXPECT_EQ(dialogs.fileDialogs[1], "open " + name);
  EXPECT_EQ(std::filesystem::file_size(name), 68585u);
  EXPECT_EQ(state->CFN, name);
  EXPECT_FALSE(PlanChanged(*state));
}

TEST_F(FileCommands, OpenPromptCancelAndNo) {
  TitledAndChanged();
  dialogs.answers.push_back(mb::kIdCancel);
  OpenCommand(*state, window, dialogs, paths);
  // Cancel has to end the command before a file is asked for.
  EXPECT_TRUE(dialogs.fileDialogs.empty());

  // The plan is still changed after the Cancel, so the second Open prompts again and needs its own
  // answer.
  dialogs.answers.push_back(mb::kIdNo);
  dialogs.names.push_back(std::nullopt);
  OpenCommand(*state, window, dialogs, paths);
  EXPECT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_FALSE(WasReset());  // the Open dialog was cancelled
}

TEST_F(FileCommands, ATypedValueNotYetConfirmedCountsAsAChange) {
  // Plays text still sitting in a focused field: it reaches the record only when the command asks
  // the window to take it. The prompt appears only if that happens before the change check.
  window.onTakeFocusedText = [&] { state->B.PreSavings = 750; };
  dialogs.answers.push_back(mb::kIdCancel);
  NewCommand(*state, window, dialogs, paths);
  ExpectPrompt(kNewPrompt);
}

TEST_F(FileCommands, SaveOnTheUntitledPlanOffersSaveAs) {
  EditGrid("44");
  GetAdvancedInputs(state->A, *state->grid);
  dialogs.names.push_back(std::nullopt);
  SaveCommand(*state, window, dialogs, paths);
  EXPECT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(state->CFN, "<untitled>");
  EXPECT_TRUE(PlanChanged(*state));

  const std::string file = TitledAndChanged();
  GetAdvancedInputs(state->A, *state->grid);
  SaveCommand(*state, window, dialogs, paths);
  // The log runs over the whole test, so the 1 is still the dialog of the first save.
  EXPECT_EQ(dialogs.fileDialogs.size(), 1u);  // saved in place, no dialog
  EXPECT_EQ(ReadFileText(file), RecordImage(state->B, state->A));
}

TEST_F(FileCommands, RecentFileOpensWithoutAPromptOrDoesNothing) {
  const std::string file = TitledAndChanged("recent.pln");
  // Leaves the saved file for a new, untitled plan, which then gets an unsaved edit. That makes
  // the missing prompt below meaningful.
  NewCFN(*state, window);
  EditGrid("44");
  state->recentFiles = {"/no/such/file.pln", file};

  // Command numbers count from 1000, so 1000 is entry 0, the missing file, and 1001 is entry 1. A
  // missing file changes neither the name nor the grid.
  RecentFileCommand(*state, window, dialogs, 1000);
  EXPECT_EQ(state->CFN, "<untitled>");
  EXPECT_FALSE(WasReset());

  RecentFileCommand(*state, window, dialogs, 1001);
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(state->CFN, file);
  // Opening moves the file from entry 1 to the front and shifts the other entry down.
  EXPECT_EQ(state->recentFiles[0], file);
  EXPECT_EQ(state->recentFiles[1], "/no/such/file.pln");  // a vanished file stays listed
  EXPECT_FALSE(PlanChanged(*state));

  // The list has ten entries, 1000 to 1009. The numbers just outside, 1010 and 999, must not index
  // the array.
  RecentFileCommand(*state, window, dialogs, 1010);
  RecentFileCommand(*state, window, dialogs, 999);
  EXPECT_EQ(state->CFN, file);
}

TEST_F(FileCommands, ARecentFileThatIsNoPlanKeepsTheCurrentName) {
  testing::WriteFileText(dir / "notes.pln", "not a plan");
  state->recentFiles[0] = (dir / "notes.pln").string();
  dialogs.answers.push_back(mb::kIdOk);
  RecentFileCommand(*state, window, dialogs, 1000);
  EXPECT_EQ(state->CFN, "<untitled>");
  EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(FileCommands, ClearHistoryEmptiesEveryEntry) {
  state->recentFiles = {"/a", "/b"};
  ClearHistoryCommand(*state);
  // The list has a fixed length, so an empty history means ten empty strings.
  EXPECT_EQ(state->recentFiles, (std::array<std::string, 10>{}));
}

TEST_F(FileCommands, CloseRules) {
  struct Case {
    const char* what;
    bool changed;
    bool isClose;
    std::vector<int> answers;
    int saveAsNames;  // 0 none, 1 cancelled
    bool closes;
  };
  const Case cases[] = {
      {"unchanged close", false, true, {}, 0, true},
      {"changed move", true, false, {}, 0, true},
      {"Yes, saved", true, true, {mb::kIdYes}, 0, true},
      {"No", true, true, {mb::kIdNo}, 0, true},
      {"Cancel", true, true, {mb::kIdCancel}, 0, false},
      {"Yes, untitled, Save As cancelled", true, true, {mb::kIdYes}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewCFN(*state, window);
    // A titled plan is for the cases that save in place or need no save. The Save As case edits
    // the plan while it is still untitled, and the unchanged case gets neither edit.
    if (c.saveAsNames == 0 && c.changed) TitledAndChanged();
    if (c.saveAsNames == 1) EditGrid("44");
    dialogs.boxes.clear();
    dialogs.answers.assign(c.answers.begin(), c.answers.end());
    if (c.saveAsNames == 1) dialogs.names.push_back(std::nullopt);
    // The result tells whether the window may go on with the command. A move goes through unasked
    // even with a changed plan, because it cannot lose anything.
    EXPECT_EQ(SystemCommand(*state, window, dialogs, paths, 2, c.isClose), c.closes);
    // The page number is stored even when the close is refused.
    EXPECT_EQ(state->settings.LastTAB, 2);
    if (!c.answers.empty()) ExpectPrompt(kClosePrompt);
    // A leftover answer would mean that an expected box never came up.
    EXPECT_TRUE(dialogs.answers.empty());
    // This test never turns on `AutoSaveSession`, so no session may be written.
    EXPECT_FALSE(std::filesystem::exists(paths.sessionFile));
  }
}

TEST_F(FileCommands, WithAutoSaveSessionEverySystemCommandSavesTheSession) {
  state->settings.AutoSaveSession = 1;
  EditGrid("44");
  EXPECT_TRUE(SystemCommand(*state, window, dialogs, paths, 1, /*isClose=*/true));
  EXPECT_TRUE(dialogs.boxes.empty());  // closing is never questioned
  static BasicPlanRecord B;
  static AdvancedPlanRecord A;
  ASSERT_EQ(ReadPlanFile(paths.sessionFile, B, A), PlanReadResult::Ok);
  EXPECT_EQ(ReadText(A.Lines[1].Age), "44");
  // The flag goes into the session file, so the next start can tell that the plan still has
  // unsaved work.
  EXPECT_EQ(B.ChangedFlag, 1);
}

TEST_F(FileCommands, ARestoredChangedSessionStaysChangedOverAnyNumberOfSystemCommands) {
  state->settings.AutoSaveSession = 1;
  EditGrid("44");
  SystemCommand(*state, window, dialogs, paths, 1, true);

  // A second state on the same paths plays the next run of the program, with nothing but the
  // session file to carry the plan over.
  auto next = std::make_unique<AppState>();
  next->settings.AutoSaveSession = 1;
  StartUp(*next, window, dialogs, paths);
  // Every pass writes the session again from the restored plan. Were the flag lost in one save,
  // the next read would show 0.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(SystemCommand(*next, window, dialogs, paths, 1, /*isClose=*/false));
    static BasicPlanRecord B;
    static AdvancedPlanRecord A;
    ASSERT_EQ(ReadPlanFile(paths.sessionFile, B, A), PlanReadResult::Ok);
    EXPECT_EQ(B.ChangedFlag, 1);
  }
  next->settings.AutoSaveSession = 0;
  dialogs.answers.push_back(mb::kIdCancel);
  NewCommand(*next, window, dialogs, paths);  // prompts at once
  ExpectPrompt(kNewPrompt);
}

TEST_F(FileCommands, ASessionThatCannotBeWrittenSaysWhyAndFallsBackToTheClosePrompt) {
  state->settings.AutoSaveSession = 1;
  WriteFaults diskFull;
  // Makes the write step report a full disk without needing one.
  diskFull.failAt = WriteStep::Write;
  EditGrid("44");
  EXPECT_TRUE(SystemCommand(*state, window, dialogs, paths, 1, /*isClose=*/false, &diskFull));
  EXPECT_TRUE(dialogs.boxes.empty());  // only a close can lose the plan
  EXPECT_EQ(window.status, "  Session not saved: cannot write: No space left on device");

  // OK answers the failure message and Cancel answers the close prompt that follows it; the Cancel
  // is what makes the result false.
  dialogs.answers = {mb::kIdOk, mb::kIdCancel};
  EXPECT_FALSE(SystemCommand(*state, window, dialogs, paths, 1, /*isClose=*/true, &diskFull));
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_EQ(dialogs.boxes[0].text, "The session could not be saved: cannot write: No space left on device");
  EXPECT_EQ(dialogs.boxes[1].text, kClosePrompt);

  NewCFN(*state, window);  // an unchanged plan closes once the user knows
  dialogs.boxes.clear();
  dialogs.answers = {mb::kIdOk};
  EXPECT_TRUE(SystemCommand(*state, window, dialogs, paths, 1, /*isClose=*/true, &diskFull));
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(paths.sessionFile));
}

TEST_F(FileCommands, AFailedSaveNamesTheReasonBeforeSaveAsIsOffered) {
  struct Case {
    const char* what;
    WriteStep step;
    const char* reason;
  } const cases[] = {
      {"disk full", WriteStep::Write, "cannot write: No space left on device"},
      {"no permission", WriteStep::Open, "cannot create a file in the folder: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewCFN(*state, window);
    const std::string name = TitledAndChanged();
    dialogs.boxes.clear();
    dialogs.fileDialogs.clear();
    // OK dismisses the reason, and the empty name on the next line cancels the Save As it leads
    // to.
    dialogs.answers = {mb::kIdOk};
    dialogs.names = {std::nullopt};
    WriteFaults faults;
    faults.failAt = c.step;
    SaveCommand(*state, window, dialogs, paths, &faults);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "File not saved: " + name + "\n" + c.reason);
    EXPECT_EQ(dialogs.boxes[0].title, "Save File");
    EXPECT_EQ(dialogs.fileDialogs.size(), 1u);  // Save As came after the reason
    // Neither the failed write nor the cancelled dialog may mark the plan as saved.
    EXPECT_TRUE(PlanChanged(*state));
  }

  // The untitled plan was never a file: Save As at once, as before.
  NewCFN(*state, window);
  dialogs.boxes.clear();
  dialogs.names = {std::nullopt};
  SaveCommand(*state, window, dialogs, paths);
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(FileCommands, AnUnchangedSessionIsSavedAsUnchanged) {
  state->settings.AutoSaveSession = 1;
  SystemCommand(*state, window, dialogs, paths, 1, false);
  static BasicPlanRecord B;
  static AdvancedPlanRecord A;
  ASSERT_EQ(ReadPlanFile(paths.sessionFile, B, A), PlanReadResult::Ok);
  // The counterpart of the changed session: writing a session must not itself raise the flag.
  EXPECT_EQ(B.ChangedFlag, 0);
}

}  // namespace
}  // namespace fundscape
