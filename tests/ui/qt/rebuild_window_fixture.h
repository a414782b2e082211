// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window with every installed part, its folders in a fresh
// temporary folder and its dialogs scripted, shown offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>

#include "../../storage/temp_folder.h"
#include "app/app_state.h"
#include "../../platform/scripted_dialogs.h"
#include "storage/app_paths.h"
#include "ui/qt/basic_panel.h"
#include "app/qt/features.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plan_feature.h"
#include "ui/qt/plan_controller.h"
#include "ui/qt/results_view_model.h"

namespace fundscape::testing {

// A copy of a packed record member, for comparisons that take references.
template <typename T>
T Value(T v) {
  return v;
}

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { Stop(); }

  // Builds, initialises and shows a window on the folder's files, as main does.
  void Start() {
    paths.settingsFile = folder / "fundscape.ini";
    paths.plansDir = folder / "plans";
    paths.filesDir = folder / "files";
    paths.sessionFile = paths.filesDir / "session.pln";
    state = std::make_unique<AppState>();
    window = std::make_unique<MainWindow>(*state, dialogs, paths, [] { return std::string("06-15-2026"); });
    window->playWave = [](const QString&) {};
    features = InstallFeatures(*window);
    plan = features.plan;
    ASSERT_NE(plan, nullptr);
    window->Initialise();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QApplication::processEvents();
  }

  // Closes the window as the user would; false when the close was refused.
  bool Close() { return window->close(); }

  void Stop() {
    if (!window) return;
    // Whatever a test left unsaved, the window goes without asking.
    state->settings.AutoSaveSession = 0;
    state->tempB = state->B;
    state->tempA = state->A;
    state->tempExt = state->ext;
    state->B.ChangedFlag = 0;
    dialogs.msgBoxAnswers.clear();
    window->close();
    window.reset();
    state.reset();
  }

  BasicPanel& Panel() { return plan->Panel(); }
  QComboBox* Combo(int id) { return Panel().Combo(id); }

  void Type(int id, const QString& text) {
    Combo(id)->setFocus(Qt::OtherFocusReason);
    Combo(id)->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  void Leave() { Key(Qt::Key_Tab); }

  // The text of a Basic results cell of the row for `age`; "-" when not listed.
  std::string BasicCell(int age, int col) {
    const ResultsModel* m = plan->BasicResults().Model();
    const int r = m->RowOfAge(age);
    return r < 0 ? "-" : m->Rows()[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(col)];
  }

  TempFolder folder;
  AppPaths paths;
  ScriptedDialogs dialogs;
  std::unique_ptr<AppState> state;
  std::unique_ptr<MainWindow> window;
  PlanController* plan = nullptr;
  InstalledFeatures features;
};

}  // namespace fundscape::testing
