// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "model/advanced_inputs.h"
#include "model/version.h"
#include "plan_fixture.h"
#include "storage/plan_file.h"
#include "app/plan_files.h"

namespace fundscape {
namespace {

using testing::ReadFileText;
using testing::WriteFileText;

class Recovery : public testing::PlanFixture {
 protected:
  // A new plan, named, with an unsaved grid edit.
  void ChangedPlan(const std::string& age = "45") {
    NewCFN(*state, window);
    state->CFN = (dir / "plans" / "named.pln").string();
    EditGrid(age);
  }
  bool Exists(const std::filesystem::path& file) { return std::filesystem::exists(file); }
  // The age of the first grid line a plan file holds; "" when it is none.
  std::string AgeIn(const std::filesystem::path& file) {
    auto B = std::make_unique<BasicPlanRecord>();
    auto A = std::make_unique<AdvancedPlanRecord>();
    if (ReadPlanFile(file, *B, *A) != PlanReadResult::Ok) return "";
    return ReadText(A->Lines[1].Age);
  }
  // The recoveries kept, each as "age name", newest first.
  std::vector<std::string> Kept() {
    std::vector<std::string> kept;
    for (const auto& entry : RecoveryEntries(paths)) {
      auto B = std::make_unique<BasicPlanRecord>();
      auto A = std::make_unique<AdvancedPlanRecord>();
      PlanExtension ext;
      std::string name;
      if (ReadRecoveryEntry(entry, *B, *A, ext, name) != RecoveryRead::Ok) {
        kept.push_back("unreadable " + entry.filename().string());
      } else {
        kept.push_back(ReadText(A->Lines[1].Age) + " " + name);
      }
    }
    return kept;
  }
  // A recovery as an older version left it: the plan file and its name beside it.
  void OlderPair(const std::string& age, const std::string& name) {
    auto older = std::make_unique<AppState>();
    NewCFN(*older, window);
    older->grid->PutCell(1, 2, age);
    GetAdvancedInputs(older->A, *older->grid);
    older->B.ChangedFlag = 1;
    WriteFileText(RecoveryFile(paths), RecordImage(older->B, older->A));
    WriteFileText(RecoveryNameFile(paths), name);
  }
};

TEST_F(Recovery, AnEndKeepsAChangedPlanInTheSessionOrTheRecoveryFile) {
  struct Case {
    const char* what;
    bool autoSave;
    bool changed;
    bool keepSession;   // another instance owns the home
    bool sessionFails;  // the session file cannot be written
    bool session;       // expected: the session holds the plan
    bool recovery;      // expected: the recovery file holds it
  };
  const Case cases[] = {
      {"sessions on", true, true, false, false, true, false},
      {"sessions on, unchanged", true, false, false, false, true, false},
      {"sessions off", false, true, false, false, false, true},
      {"sessions off, unchanged", false, false, false, false, false, false},
      {"session not written", true, true, false, true, false, true},
      {"another instance owns the session", true, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(paths.filesDir);
    std::filesystem::create_directories(paths.filesDir);
    if (c.sessionFails) std::filesystem::create_directory(paths.sessionFile);
    state = std::make_unique<AppState>();
    if (c.changed) {
      ChangedPlan();
    } else {
      NewCFN(*state, window);
    }
    state->settings.AutoSaveSession = c.autoSave ? 1 : 0;
    state->keepSession = c.keepSession;
    state->settings.LastTAB = 1;
    EXPECT_TRUE(EndWithoutUser(*state, window, paths, 2));
    EXPECT_EQ(state->settings.LastTAB, 2);
    EXPECT_EQ(AgeIn(paths.sessionFile), c.session ? (c.changed ? "45" : "30") : "");
    if (c.session) {
      EXPECT_TRUE(Exists(paths.sessionFile) && !std::filesystem::is_directory(paths.sessionFile));
    }
    EXPECT_EQ(Kept(), c.recovery ? std::vector<std::string>{"45 " + state->CFN} : std::vector<std::string>{});
    EXPECT_FALSE(Exists(RecoveryFile(paths))) << "only older versions write the pair";
  }
}

TEST_F(Recovery, TheNextStartOffersTheKeptPlan) {
  ChangedPlan("52");
  const std::string name = state->CFN;
  ASSERT_TRUE(EndWithoutUser(*state, window, paths, 1));
  struct Case {
    const char* what;
    int answer;
    bool recovered;
    bool kept;  // the recovery file is still there afterwards
  };
  const Case cases[] = {
      {"the box closed unanswered", mb::kIdCancel, false, true},
      {"No", mb::kIdNo, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto next = std::make_unique<AppState>();
    dialogs.boxes.clear();
    dialogs.answers = {c.answer};
    StartUp(*next, window, dialogs, paths);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "A plan that was not saved when Fundscape was ended is available. Open it?");
    EXPECT_EQ(dialogs.boxes[0].style, 8228);  // Yes and No, question icon, task-modal
    EXPECT_EQ(ReadText(next->A.Lines[1].Age), "30");
    EXPECT_EQ(next->CFN, kUntitled);
    EXPECT_FALSE(PlanChanged(*next));
    EXPECT_EQ(Kept().size(), c.kept ? 1u : 0u);
    if (!c.kept) {
      ASSERT_TRUE(EndWithoutUser(*state, window, paths, 1));
    }
  }

  // Yes: the plan comes back under its name, changed, after one reload sequence.
  auto next = std::make_unique<AppState>();
  dialogs.boxes.clear();
  dialogs.answers = {mb::kIdYes};
  window.steps.clear();
  StartUp(*next, window, dialogs, paths);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(ReadText(next->A.Lines[1].Age), "52");
  EXPECT_EQ(next->CFN, name);
  EXPECT_EQ(next->B.ChangedFlag, 1);
  EXPECT_TRUE(PlanChanged(*next));
  EXPECT_EQ(window.title, std::string("Fundscape  v") + kVersionText + "    " + name);
  EXPECT_EQ(window.status, kRecoveredStatus);
  EXPECT_EQ(std::count(window.steps.begin(), window.steps.end(), "LoadBasicInputs"), 2)
      << "the new plan's, then the recovered plan's";
  EXPECT_EQ(std::count(window.steps.begin(), window.steps.end(), "DrawChart"), 2);
  EXPECT_TRUE(Kept().empty());

  // Asked only once: the next start finds nothing to offer.
  dialogs.boxes.clear();
  auto after = std::make_unique<AppState>();
  StartUp(*after, window, dialogs, paths);
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Recovery, TheRecoveredPlanIsMarkedChangedAndANameBeyond259BytesIsNotCut) {
  // Written at an end: the file's plan says changed, the plan in memory keeps its flag.
  ChangedPlan("47");
  state->settings.AutoSaveSession = 0;
  state->B.ChangedFlag = 0;  // changed in its grid only
  ASSERT_TRUE(EndWithoutUser(*state, window, paths, 1));
  EXPECT_EQ(state->B.ChangedFlag, 0);
  {
    const auto entries = RecoveryEntries(paths);
    ASSERT_EQ(entries.size(), 1u);
    auto B = std::make_unique<BasicPlanRecord>();
    auto A = std::make_unique<AdvancedPlanRecord>();
    PlanExtension ext;
    std::string name;
    ASSERT_EQ(ReadRecoveryEntry(entries[0], *B, *A, ext, name), RecoveryRead::Ok);
    EXPECT_EQ(B->ChangedFlag, 1);
    std::filesystem::remove(entries[0]);
  }

  // Read back whatever flag the file holds; a name longer than a plan's name
  // can be is not cut (a cut names another file): the plan comes untitled.
  GetAdvancedInputs(state->A, *state->grid);
  struct Case {
    const char* what;
    int32_t flag;  // in the file
    std::string name;
    std::string kept;
  };
  const std::string base = (dir / "plans" / "").string();
  const Case cases[] = {
      {"flag clear, a name of 259 bytes", 0, base + std::string(259 - base.size(), 'a'),
       base + std::string(259 - base.size(), 'a')},
      {"flag set, a name of 260 bytes", 1, base + std::string(260 - base.size(), 'b'), kUntitled},
      {"flag clear, a name of 400 bytes", 0, base + std::string(400 - base.size(), 'c'), kUntitled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state->B.ChangedFlag = c.flag;
    WriteFileText(RecoveryFile(paths), RecordImage(state->B, state->A));
    WriteFileText(RecoveryNameFile(paths), c.name);
    auto next = std::make_unique<AppState>();
    dialogs.boxes.clear();
    dialogs.answers = {mb::kIdYes};
    StartUp(*next, window, dialogs, paths);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(ReadText(next->A.Lines[1].Age), "47");
    EXPECT_EQ(next->B.ChangedFlag, 1);
    EXPECT_TRUE(PlanChanged(*next));
    EXPECT_EQ(next->CFN, c.kept);
  }
}


// Files an older version left, or that another instance owns.
TEST_F(Recovery, WhatIsNotARecoveryOfThisHomeIsNotOffered) {
  struct Case {
    const char* what;
    std::string plan;  // the recovery file's content; empty: none
    std::string name;
    bool keepSession;
    bool offered;
    std::string cfn;  // after Yes
  };
  ChangedPlan("61");
  GetAdvancedInputs(state->A, *state->grid);
  const std::string image = RecordImage(state->B, state->A);
  const Case cases[] = {
      {"no recovery file", "", "", false, false, ""},
      {"another instance owns the home", image, "x", true, false, ""},
      {"no name kept", image, "", false, true, "<untitled>"},
      {"a name with a line break", image, "/a\nb", false, true, "<untitled>"},
      {"a name and a line end", image, (dir / "p.pln").string() + "\n", false, true, (dir / "p.pln").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(RecoveryFile(paths));
    std::filesystem::remove(RecoveryNameFile(paths));
    if (!c.plan.empty()) WriteFileText(RecoveryFile(paths), c.plan);
    if (!c.name.empty()) WriteFileText(RecoveryNameFile(paths), c.name);
    auto next = std::make_unique<AppState>();
    next->keepSession = c.keepSession;
    dialogs.boxes.clear();
    if (c.offered) dialogs.answers = {mb::kIdYes};
    StartUp(*next, window, dialogs, paths);
    EXPECT_EQ(dialogs.boxes.size(), c.offered ? 1u : 0u);
    if (c.offered) {
      EXPECT_EQ(next->CFN, c.cfn);
    }
    EXPECT_EQ(ReadText(next->A.Lines[1].Age), c.offered ? "61" : "30");
  }
}

TEST_F(Recovery, BeforeALogoutTheUserIsAskedWhenTheDesktopAllowsIt) {
  struct Case {
    const char* what;
    bool mayAsk;
    int answer;  // 0: no question expected
    bool goOn;
    bool recovery;
  };
  const Case cases[] = {
      {"no questions allowed", false, 0, true, true},
      {"Cancel cancels the logout", true, mb::kIdCancel, false, false},
      {"No lets the logout go on", true, mb::kIdNo, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : RecoveryEntries(paths)) std::filesystem::remove(entry);
    ChangedPlan();
    dialogs.boxes.clear();
    if (c.answer != 0) dialogs.answers = {c.answer};
    EXPECT_EQ(CommitDataBeforeLogout(*state, window, dialogs, paths, 1, c.mayAsk), c.goOn);
    ASSERT_EQ(dialogs.boxes.size(), c.answer != 0 ? 1u : 0u);
    if (c.answer != 0) {
      EXPECT_EQ(dialogs.boxes[0].text, "The file has been changed. Save the changes?");
    }
    EXPECT_EQ(Kept().size(), c.recovery ? 1u : 0u);
  }
}

// The name and the plan are one file, written whole or not at all: an older
// recovery of another plan beside it never takes the new plan's name.
TEST_F(Recovery, ANewRecoveryIsWrittenWholeOrNotAtAll) {
  const std::string older = (dir / "plans" / "older.pln").string();
  for (const bool kill : {false, true}) {
    for (const WriteStep step : {WriteStep::Open, WriteStep::Write, WriteStep::Sync, WriteStep::Close,
                                 WriteStep::Link, WriteStep::Rename}) {
      if (kill && step == WriteStep::Open) continue;  // nothing to leave behind before the file is open
      SCOPED_TRACE(std::string(kill ? "killed before step " : "disk full at step ") +
                   std::to_string(static_cast<int>(step)));
      std::filesystem::remove_all(paths.filesDir);
      std::filesystem::create_directories(paths.filesDir);
      OlderPair("64", older);
      state = std::make_unique<AppState>();
      ChangedPlan("27");
      WriteFaults faults;
      (kill ? faults.killAt : faults.failAt) = step;
      EXPECT_FALSE(EndWithoutUser(*state, window, paths, 1, &faults));
      EXPECT_EQ(Kept(), std::vector<std::string>{"64 " + older});

      // The end after it (the desktop's second signal) keeps the new plan under its own name.
      ASSERT_TRUE(EndWithoutUser(*state, window, paths, 1));
      const auto kept = Kept();
      EXPECT_EQ(std::count(kept.begin(), kept.end(), "27 " + state->CFN), 1);
      EXPECT_EQ(std::count(kept.begin(), kept.end(), "64 " + older), 1);
      EXPECT_EQ(kept.size(), 2u);
    }
  }
}

// Two windows on one home ended together (a logout): each keeps its own plan,
// and the next start offers both, each with its name.
TEST_F(Recovery, EachRunKeepsItsOwnRecoveryAndTheNextStartOffersEvery) {
  std::vector<std::unique_ptr<AppState>> runs;
  for (const char* age : {"41", "42"}) {
    auto run = std::make_unique<AppState>();
    NewCFN(*run, window);
    run->CFN = (dir / "plans" / (std::string("p") + age + ".pln")).string();
    run->grid->PutCell(1, 2, age);
    run->keepSession = runs.size() == 1;  // the second window keeps no session
    ASSERT_TRUE(EndWithoutUser(*run, window, paths, 1));
    ASSERT_TRUE(EndWithoutUser(*run, window, paths, 1)) << "a second end replaces the run's own";
    runs.push_back(std::move(run));
  }
  auto kept = Kept();
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept, (std::vector<std::string>{"41 " + runs[0]->CFN, "42 " + runs[1]->CFN}));

  // No to the first offered, Yes to the other: that plan under its own name.
  dialogs.answers = {mb::kIdNo, mb::kIdYes};
  auto next = std::make_unique<AppState>();
  StartUp(*next, window, dialogs, paths);
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  std::vector<std::string> named;
  for (const auto& box : dialogs.boxes) {
    EXPECT_EQ(box.text.rfind(std::string(kRecoveryQuestion) + "\n\n", 0), 0u) << box.text;
    named.push_back(box.text.substr(box.text.rfind('\n') + 1));
  }
  EXPECT_NE(named[0], named[1]);
  const std::string age = ReadText(next->A.Lines[1].Age);
  EXPECT_EQ(next->CFN, named[1]);
  EXPECT_EQ(next->CFN, age == "41" ? runs[0]->CFN : runs[1]->CFN);
  EXPECT_TRUE(Kept().empty());

  // Yes to the first of two: the other waits for the next start.
  for (auto& run : runs) ASSERT_TRUE(EndWithoutUser(*run, window, paths, 1));
  dialogs.boxes.clear();
  dialogs.answers = {mb::kIdYes};
  auto again = std::make_unique<AppState>();
  StartUp(*again, window, dialogs, paths);
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Kept().size(), 1u);
}

TEST(RecoveredName, IsCheckedAsANameTheUserChose) {
  testing::TempFolder dir;
  const std::string plan = (dir / "plan.pln").string();
  testing::WriteFileText(plan, std::string(kPlanFileSize, '\0'));
  const std::string notes = (dir / "notes.txt").string();
  testing::WriteFileText(notes, "my notes");
  std::filesystem::create_directory(dir / "folder.pln");
  const std::string missing = (dir / "new.pln").string();
  // A three-byte character across byte 259.
  const std::string longName = "/" + std::string(256, 'a') + "\u20AC.pln";
  struct Case {
    const char* what;
    std::string kept;
    std::string name;
  } const cases[] = {
      {"a plan file", plan, plan},
      {"a plan not there (yet)", missing, missing},
      {"one line end", plan + "\n", plan},
      {"a Windows line end", plan + "\r\n", plan},
      {"a carriage return", plan + "\r", plan},
      {"two line ends", plan + "\r\n\r\n", kUntitled},
      {"a control character inside", (dir / "a\tb.pln").string(), kUntitled},
      {"relative", "plans/plan.pln", kUntitled},
      {"a file that is not a plan", notes, kUntitled},
      {"a folder", (dir / "folder.pln").string(), kUntitled},
      {"longer than 259 bytes", longName, kUntitled},
      {"empty", "", kUntitled},
      {"untitled", kUntitled, kUntitled},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecoveredName(c.kept), c.name) << c.what;
  }
}

// A recovery that cannot be read would be refused again at every start.
TEST_F(Recovery, ABrokenRecoveryIsRemovedWithAMessage) {
  ChangedPlan("33");
  GetAdvancedInputs(state->A, *state->grid);
  const std::string image = RecordImage(state->B, state->A);
  const auto entry = paths.filesDir / "recovery-1-2.rcv";
  struct Case {
    const char* what;
    std::filesystem::path file;
    std::function<void()> make;
  } const cases[] = {
      {"truncated", entry, [&] { WriteFileText(entry, image.substr(0, 1000)); }},
      {"a pipe", entry, [&] { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); }},
      {"a folder", entry, [&] { std::filesystem::create_directories(entry / "inside"); }},
      {"too long", entry, [&] { WriteFileText(entry, image + std::string(5000, 'x')); }},
      {"an older pair's plan truncated", RecoveryFile(paths),
       [&] { WriteFileText(RecoveryFile(paths), image.substr(0, 68000)); }},
      {"an older pair's plan a folder", RecoveryFile(paths),
       [&] { std::filesystem::create_directory(RecoveryFile(paths)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    dialogs.boxes.clear();
    dialogs.answers = {mb::kIdOk};
    auto next = std::make_unique<AppState>();
    StartUp(*next, window, dialogs, paths);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, kBrokenRecoveryText + c.file.string());
    EXPECT_EQ(dialogs.boxes[0].style, mb::kOk | mb::kIconExclamation | mb::kTaskModal);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(c.file)));
    EXPECT_EQ(ReadText(next->A.Lines[1].Age), "30");

    dialogs.boxes.clear();
    auto after = std::make_unique<AppState>();
    StartUp(*after, window, dialogs, paths);
    EXPECT_TRUE(dialogs.boxes.empty()) << "removed for good";
  }
}

}  // namespace
}  // namespace fundscape
