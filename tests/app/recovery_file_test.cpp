// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery_file.h"

#include <algorithm>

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
    EXPECT_EQ(Exists(RecoveryFile(paths)), c.recovery);
    if (c.recovery) {
      EXPECT_EQ(AgeIn(RecoveryFile(paths)), "45");
      EXPECT_EQ(ReadFileText(RecoveryNameFile(paths)), state->CFN);
    }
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
    EXPECT_EQ(Exists(RecoveryFile(paths)), c.kept);
    EXPECT_EQ(Exists(RecoveryNameFile(paths)), c.kept);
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
  EXPECT_FALSE(Exists(RecoveryFile(paths)));
  EXPECT_FALSE(Exists(RecoveryNameFile(paths)));

  // Asked only once: the next start finds nothing to offer.
  dialogs.boxes.clear();
  auto after = std::make_unique<AppState>();
  StartUp(*after, window, dialogs, paths);
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Recovery, TheRecoveredPlanIsMarkedChangedAndItsNameCutTo259Bytes) {
  // Written at an end: the file's plan says changed, the plan in memory keeps its flag.
  ChangedPlan("47");
  state->settings.AutoSaveSession = 0;
  state->B.ChangedFlag = 0;  // changed in its grid only
  ASSERT_TRUE(EndWithoutUser(*state, window, paths, 1));
  EXPECT_EQ(state->B.ChangedFlag, 0);
  {
    auto B = std::make_unique<BasicPlanRecord>();
    auto A = std::make_unique<AdvancedPlanRecord>();
    ASSERT_EQ(ReadPlanFile(RecoveryFile(paths), *B, *A), PlanReadResult::Ok);
    EXPECT_EQ(B->ChangedFlag, 1);
  }

  // Read back whatever flag the file holds, under the name's first 259 bytes.
  GetAdvancedInputs(state->A, *state->grid);
  struct Case {
    const char* what;
    int32_t flag;  // in the file
    std::string name;
  };
  const std::string base = (dir / "plans" / "").string();
  const Case cases[] = {
      {"flag clear, a name of 259 bytes", 0, base + std::string(259 - base.size(), 'a')},
      {"flag set, a name of 260 bytes", 1, base + std::string(260 - base.size(), 'b')},
      {"flag clear, a name of 400 bytes", 0, base + std::string(400 - base.size(), 'c')},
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
    EXPECT_EQ(next->CFN, c.name.substr(0, 259));
  }
}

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
      {"not a plan file", "short", "x", false, false, ""},
      {"another instance owns the home", image, "x", true, false, ""},
      {"no name kept", image, "", false, true, "<untitled>"},
      {"a name with a line break", image, "a\nb", false, true, "<untitled>"},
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
    std::filesystem::remove(RecoveryFile(paths));
    ChangedPlan();
    dialogs.boxes.clear();
    if (c.answer != 0) dialogs.answers = {c.answer};
    EXPECT_EQ(CommitDataBeforeLogout(*state, window, dialogs, paths, 1, c.mayAsk), c.goOn);
    ASSERT_EQ(dialogs.boxes.size(), c.answer != 0 ? 1u : 0u);
    if (c.answer != 0) {
      EXPECT_EQ(dialogs.boxes[0].text, "The file has been changed. Save the changes?");
    }
    EXPECT_EQ(Exists(RecoveryFile(paths)), c.recovery);
  }
}

}  // namespace
}  // namespace fundscape
