// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the main window and the dialogs, and a plan home in a temp folder.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "storage/app_paths.h"
#include "platform/dialogs.h"
#include "app/plan_window.h"
#include "../storage/temp_folder.h"

namespace fundscape::testing {

class FakeWindow final : public PlanWindow {
 public:
  void SetTitle(const std::string& text) override { title = text; }
  void SetStatus(const std::string& text) override { status = text; }
  void LoadBasicInputs() override { steps.push_back("LoadBasicInputs"); }
  // The window's listeners, in their order: the tables, the grid, the chart.
  void Recalculated(const PlanRecalculated& what) override {
    if (what.basic != nullptr) steps.push_back("LoadBasicResults");
    if (what.advanced != nullptr) steps.push_back("LoadAdvancedResults");
    steps.push_back("GridRepaint");
    steps.push_back("DrawChart");
    keptPlace = what.keepPlace;
  }
  void RebuildAll() override { steps.push_back("RebuildAll"); }
  void CommitPendingEdits() override {
    if (onTakeFocusedText) onTakeFocusedText();
  }
  std::vector<std::string> ResultsAgeTexts() const override { return {}; }
  void SelectResultsRows(const std::vector<int>&) override {}

  std::string title;
  std::string status;
  std::vector<std::string> steps;
  bool keptPlace = true;
  std::function<void()> onTakeFocusedText;
};

struct ShownBox {
  std::string text;
  int style;
  std::string title;
};

// Answers queued by the test; a dialog nobody expected fails the test and is cancelled.
class FakeDialogs final : public Dialogs {
 public:
  int MsgBoxX(const std::string& text, int style, const std::string& title) override {
    boxes.push_back({text, style, title});
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected message box: " << text;
      return mb::kIdCancel;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::string InputBox(const std::string&, const std::string&, const std::string&, int, int) override {
    ADD_FAILURE() << "unexpected input box";
    return {};
  }
  int32_t SelectColor(int32_t colour, std::array<int32_t, 16>&) override { return colour; }
  std::optional<std::filesystem::path> OpenFileName(const std::filesystem::path& start) override {
    return NextName(start, "open");
  }
  std::optional<std::filesystem::path> SaveFileName(const std::filesystem::path& start) override {
    return NextName(start, "save");
  }
  bool PrintChoice(PrintTarget&) override { return false; }
  bool OpenUrl(const std::string&) override { return false; }

  std::deque<int> answers;  // message-box results
  std::deque<std::optional<std::filesystem::path>> names;  // file dialog results, nullopt = Cancel
  std::vector<ShownBox> boxes;
  std::vector<std::string> fileDialogs;  // "open <start>" / "save <start>"

 private:
  std::optional<std::filesystem::path> NextName(const std::filesystem::path& start, const char* kind) {
    fileDialogs.push_back(std::string(kind) + " " + start.string());
    if (names.empty()) {
      ADD_FAILURE() << "unexpected " << kind << " dialog";
      return std::nullopt;
    }
    auto name = names.front();
    names.pop_front();
    return name;
  }
};

class PlanFixture : public ::testing::Test {
 protected:
  PlanFixture() : state(std::make_unique<AppState>()) {
    paths.settingsFile = dir / "fundscape.ini";
    paths.plansDir = dir / "plans";
    paths.filesDir = dir / "files";
    paths.sessionFile = paths.filesDir / "session.pln";
    std::filesystem::create_directories(paths.plansDir);
    std::filesystem::create_directories(paths.filesDir);
  }

  // A grid edit the user made and that is not yet read into the record.
  void EditGrid(const std::string& text = "31") { state->grid->PutCell(1, 2, text); }

  TempFolder dir;
  AppPaths paths;
  std::unique_ptr<AppState> state;
  FakeWindow window;
  FakeDialogs dialogs;
};

}  // namespace fundscape::testing
