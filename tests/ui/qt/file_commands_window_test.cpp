// SPDX-License-Identifier: GPL-3.0-or-later
#include <fstream>

#include "model/plan_records.h"
#include "model/version.h"
#include "rebuild_window_fixture.h"
#include "storage/plan_file.h"
#include "storage/settings_file.h"
#include "ui/command_ids.h"

namespace fundscape::testing {
namespace {

// The title is the program name, the version, four spaces and the plan's name. Tests with a named
// file build the same prefix and put the full path at the end.
const std::string kUntitledTitle = std::string("Fundscape  v") + kVersionText + "    " + "<untitled>";
constexpr int kSavePromptStyle = 0x2023;

// Each test queues its answers in dialogs (msgBoxAnswers, saveAnswers, openAnswers) before it
// sends the command, because a dialog opens inside DlgProc. Afterwards it reads what was asked
// from messages, saveStarts and openStarts.
class FileCommandsTest : public WindowFixture {
 protected:
  std::string Title() { return window->windowTitle().toStdString(); }
  std::string Status() { return window->StatusText(); }

  // A typed value that was never confirmed: the commands must take it in.
  void TypeUnconfirmedSavings(const char* text = "800") { Type(panel::kPreSavings, text); }

  // Writes a copy of the current plan with other savings and the changed flag cleared, so the live
  // state stays untouched. A failed write is reported, but the path is still returned and the test
  // runs on.
  std::filesystem::path SavedPlan(const char* name, double savings) {
    const std::filesystem::path file = folder / name;
    BasicPlanRecord b = state->B;
    b.PreSavings = savings;
    b.ChangedFlag = 0;
    EXPECT_TRUE(WritePlanFile(file, b, state->A, nullptr, nullptr));
    return file;
  }

  // Expects exactly one message since the list was last cleared, so earlier prompts have to be
  // cleared first. The ASSERT leaves only this helper; the calling test continues after a wrong
  // count.
  void ExpectPrompt(const char* text) {
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, text);
    EXPECT_EQ(dialogs.messages[0].style, kSavePromptStyle);
    EXPECT_EQ(dialogs.messages[0].title, "Save Changes");
  }
};

TEST_F(FileCommandsTest, StartsUntitledWithTheNewPlan) {
  EXPECT_EQ(Title(), kUntitledTitle);
  EXPECT_EQ(Panel().Text(panel::kAgeNow), "30");
  EXPECT_EQ(Panel().Text(panel::kCurrentNW), "25,000");
  EXPECT_EQ(Panel().Text(panel::kPreInterest), "5.0");
  EXPECT_TRUE(Combo(panel::kAgeNow)->hasFocus());
}

TEST_F(FileCommandsTest, NewOnAnUnchangedPlanAsksNothing) {
  window->DlgProc(cmd::kNew);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Status(), "  New financial plan created ...");
  EXPECT_EQ(Title(), kUntitledTitle);
}

// The plan is untitled, so Yes has to go through Save As, and cancelling that must stop New as
// well. Otherwise the typed 800 would be lost after the user had asked to save it.
TEST_F(FileCommandsTest, NewTakesTheTypedValueAndFollowsTheAnswer) {
  struct Case {
    int answer;
    std::optional<std::filesystem::path> saveAs;  // the Save As answer after a failed save
    bool renewed;                                  // the plan was replaced by a new one
    bool written;
  };
  const Case cases[] = {
      {mb::kIdCancel, std::nullopt, false, false},
      {mb::kIdNo, std::nullopt, true, false},
      {mb::kIdYes, std::nullopt, false, false},  // Save As cancelled: stop
      {mb::kIdYes, folder / "kept.pln", true, true},
  };
  for (const Case& c : cases) {
    // After a row that kept the plan, such as Cancel, this New finds unsaved changes and asks too.
    // The lists are therefore cleared after it, so that only the second New is counted.
    window->DlgProc(cmd::kNew);  // a fresh, unchanged plan
    dialogs.messages.clear();
    dialogs.saveStarts.clear();
    TypeUnconfirmedSavings();
    dialogs.msgBoxAnswers = {c.answer};
    dialogs.saveAnswers = {c.saveAs};
    window->DlgProc(cmd::kNew);
    ExpectPrompt("Save changes to the current file?");
    EXPECT_EQ(dialogs.saveStarts.size(), c.answer == mb::kIdYes ? 1u : 0u);
    // A new plan starts with savings of 500, so 500 means replaced and 800 means kept. Even after
    // Cancel the record holds 800, since the command takes in the typed value before it asks.
    EXPECT_EQ(Panel().Text(panel::kPreSavings), c.renewed ? "500" : "800") << c.answer;
    EXPECT_EQ(Value(state->B.PreSavings), c.renewed ? 500.0 : 800.0) << c.answer;
    // This holds for the saved row too: kept.pln was the old plan's name, and New drops it.
    EXPECT_EQ(Title(), kUntitledTitle);
    if (c.written) {
      BasicPlanRecord b{};
      AdvancedPlanRecord a{};
      ASSERT_EQ(ReadPlanFile(*c.saveAs, b, a), PlanReadResult::Ok);
      EXPECT_EQ(Value(b.PreSavings), 800.0);
    }
  }
}

TEST_F(FileCommandsTest, SaveFallsBackToSaveAsThenSavesInPlace) {
  const auto file = folder / "plans" / "mine.pln";
  dialogs.saveAnswers = {std::nullopt};
  window->DlgProc(cmd::kSave);
  EXPECT_EQ(dialogs.saveStarts.size(), 1u);
  EXPECT_EQ(Title(), kUntitledTitle);
  // Without a file of its own, the plan makes Save As start in the plans folder.
  EXPECT_EQ(dialogs.saveStarts[0], paths.plansDir);

  TypeUnconfirmedSavings("650");
  dialogs.saveAnswers = {file};
  window->DlgProc(cmd::kSave);
  EXPECT_EQ(Title(), std::string("Fundscape  v") + kVersionText + "    " + file.string());
  EXPECT_EQ(Status(), "  File saved");
  EXPECT_EQ(std::filesystem::file_size(file), kPlanFileSize);
  EXPECT_EQ(state->recentFiles[0], file.string());

  // Saved and unchanged: New asks nothing.
  window->SetStatus("");
  // The status was blanked just before, so the text must come from this Save. The dialog count
  // stays at two, one cancelled and one answered, which shows that a named plan is written without
  // asking again.
  window->DlgProc(cmd::kSave);
  EXPECT_EQ(dialogs.saveStarts.size(), 2u);
  EXPECT_EQ(Status(), "  File saved");
  dialogs.messages.clear();
  window->DlgProc(cmd::kNew);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FileCommandsTest, SaveAsCancelledChangesNothing) {
  TypeUnconfirmedSavings();
  dialogs.saveAnswers = {std::nullopt};
  window->DlgProc(cmd::kSaveAs);
  EXPECT_EQ(Title(), kUntitledTitle);
  // The placeholder is the stored name itself, not only something the title shows.
  EXPECT_EQ(state->CFN, "<untitled>");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FileCommandsTest, OpenAsksFirstThenLoadsWhatWasChosen) {
  const auto file = SavedPlan("other.pln", 1234);
  struct Case {
    int answer;
    std::optional<std::filesystem::path> chosen;
    const char* savingsShown;
  };
  const Case cases[] = {
      {mb::kIdCancel, file, "800"},        // no dialog at all
      {mb::kIdNo, std::nullopt, "800"},    // dialog cancelled
      {mb::kIdNo, file, "1,234"},
  };
  for (const Case& c : cases) {
    window->DlgProc(cmd::kNew);
    dialogs.messages.clear();
    dialogs.openStarts.clear();
    TypeUnconfirmedSavings();
    dialogs.msgBoxAnswers = {c.answer};
    dialogs.openAnswers = {c.chosen};
    window->DlgProc(cmd::kOpen);
    ExpectPrompt("Save changes to the current file?");
    // Cancel at the prompt must end the command before the file dialog; only No reaches it in
    // these rows.
    EXPECT_EQ(dialogs.openStarts.size(), c.answer == mb::kIdNo ? 1u : 0u);
    EXPECT_EQ(Panel().Text(panel::kPreSavings), c.savingsShown);
  }
  // These checks rely on the last row being the one that loads the file. A row added after it
  // would change what they see.
  EXPECT_EQ(Title(), std::string("Fundscape  v") + kVersionText + "    " + file.string());
  EXPECT_EQ(Status(), "  File opened");
  EXPECT_EQ(Value(state->B.PreSavings), 1234.0);
  EXPECT_EQ(BasicCell(30, 6), "1,234");
}

TEST_F(FileCommandsTest, AFileThatCannotBeLoadedLeavesThePlanAsItWas) {
  const auto broken = folder / "broken.pln";
  std::ofstream(broken) << "not a plan";
  Type(panel::kPreSavings, "800");
  // Confirms the 800 before the snapshot is taken. Otherwise Open would take the value in itself,
  // and the record would differ from the snapshot even though the load failed correctly.
  Leave();
  const BasicPlanRecord before = state->B;
  // Two boxes come up in turn: No answers the save prompt, OK dismisses the refusal.
  dialogs.msgBoxAnswers = {mb::kIdNo, mb::kIdOk};
  dialogs.openAnswers = {broken};
  window->DlgProc(cmd::kOpen);
  ASSERT_EQ(dialogs.messages.size(), 2u);  // the prompt, then the refusal
  EXPECT_NE(dialogs.messages[1].text.find("broken.pln"), std::string::npos);
  EXPECT_TRUE(SameBytes(state->B, before));
  EXPECT_EQ(Panel().Text(panel::kPreSavings), "800");
  EXPECT_EQ(Title(), kUntitledTitle);
}

TEST_F(FileCommandsTest, ARecentFileOpensWithoutAskingAndClearHistoryEmptiesTheList) {
  const auto file = SavedPlan("recent.pln", 2222);
  state->recentFiles[0] = file.string();
  state->recentFiles[1] = (folder / "gone.pln").string();
  TypeUnconfirmedSavings();
  // The command number is kFirstRecent plus the index into recentFiles, so this one picks
  // gone.pln, which was never created.
  window->DlgProc(cmd::kFirstRecent + 1);  // its file is gone: nothing happens
  EXPECT_EQ(Panel().Text(panel::kPreSavings), "800");
  window->DlgProc(cmd::kFirstRecent);
  // Unlike Open, a recent file replaces the plan with no prompt, and the typed 800 is dropped.
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Panel().Text(panel::kPreSavings), "2,222");
  EXPECT_EQ(Title(), std::string("Fundscape  v") + kVersionText + "    " + file.string());

  window->DlgProc(cmd::kClearHistory);
  for (const std::string& entry : state->recentFiles) EXPECT_EQ(entry, "");
}

TEST_F(FileCommandsTest, ClosingAChangedPlanFollowsTheAnswer) {
  struct Case {
    int answer;
    std::optional<std::filesystem::path> saveAs;
    bool closes;
  };
  // The rows that keep the window come first and share it. A row that closes it needs the restart
  // below before anything else can be typed.
  const Case cases[] = {
      {mb::kIdCancel, std::nullopt, false},
      {mb::kIdYes, std::nullopt, false},  // Save As cancelled: the window stays
      {mb::kIdNo, std::nullopt, true},
      {mb::kIdYes, folder / "closing.pln", true},
  };
  for (const Case& c : cases) {
    dialogs.messages.clear();
    TypeUnconfirmedSavings();
    dialogs.msgBoxAnswers = {c.answer};
    dialogs.saveAnswers = {c.saveAs};
    EXPECT_EQ(Close(), c.closes) << c.answer;
    ExpectPrompt("The file has been changed. Save the changes?");
    EXPECT_EQ(window->isVisible(), !c.closes);
    if (c.closes) {
      Stop();
      Start();
      if (c.saveAs) {
        EXPECT_EQ(state->CFN, c.saveAs->string());  // the settings keep the file
      }
    } else {
      EXPECT_EQ(Panel().Text(panel::kPreSavings), "800");
    }
  }
}

TEST_F(FileCommandsTest, AnUnchangedPlanClosesWithoutAsking) {
  EXPECT_TRUE(Close());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FileCommandsTest, AutoSaveSessionRestoresAChangedPlanAfterARestart) {
  window->DlgProc(cmd::kAutoSaveSession);
  ASSERT_EQ(state->settings.AutoSaveSession, 1);
  TypeUnconfirmedSavings("1500");
  EXPECT_TRUE(Close());
  EXPECT_TRUE(dialogs.messages.empty());  // closing is never questioned
  EXPECT_TRUE(std::filesystem::exists(paths.sessionFile));
  // Taken down by hand because Stop switches the session option off before closing, and the next
  // start would then not restore the session.
  window.reset();
  state.reset();

  Start();
  EXPECT_EQ(Status(), "  Welcome to Fundscape  ...  last session restored  ...");
  EXPECT_EQ(Panel().Text(panel::kPreSavings), "1,500");
  // The flag travels in the session file, so a restored plan still counts as unsaved.
  EXPECT_EQ(Value(state->B.ChangedFlag), 1);
  EXPECT_EQ(Title(), kUntitledTitle);
  // Still changed: New asks at once.
  window->DlgProc(cmd::kNew);
  ExpectPrompt("Save changes to the current file?");
}

}  // namespace
}  // namespace fundscape::testing

namespace fundscape::testing {
namespace {

TEST_F(FileCommandsTest, WithAutoSaveSessionEverySystemCommandWritesTheSession) {
  window->DlgProc(cmd::kAutoSaveSession);
  // Removes any session file already there, so the one found later must come from minimizing.
  // Removing a missing file is no error.
  std::filesystem::remove(paths.sessionFile);
  TypeUnconfirmedSavings("1,100");
  window->showMinimized();
  // Lets the window handle its state change before the file is looked for.
  QApplication::processEvents();
  ASSERT_TRUE(std::filesystem::exists(paths.sessionFile));
  BasicPlanRecord b{};
  AdvancedPlanRecord a{};
  ASSERT_EQ(ReadPlanFile(paths.sessionFile, b, a), PlanReadResult::Ok);
  EXPECT_EQ(Value(b.PreSavings), 1100.0);
  EXPECT_EQ(Value(b.ChangedFlag), 1);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FileCommandsTest, AMissingSessionGivesANewPlan) {
  window->DlgProc(cmd::kAutoSaveSession);
  Stop();  // writes the settings with the session option on, and no session file
  std::filesystem::remove(paths.sessionFile);
  // Stop turned the option off again before closing; turn it on in the file.
  {
    // Reads all settings first and changes one, because the save writes the whole state back.
    AppState s;
    Settings("get", s, paths.settingsFile);
    s.settings.AutoSaveSession = 1;
    Settings("save", s, paths.settingsFile);
  }
  Start();
  // A missing session file must not switch the option off; the start just falls back to the new
  // plan with its 500.
  EXPECT_EQ(Value(state->settings.AutoSaveSession), 1);
  EXPECT_EQ(Title(), kUntitledTitle);
  EXPECT_EQ(Panel().Text(panel::kPreSavings), "500");
}

}  // namespace
}  // namespace fundscape::testing
