// SPDX-License-Identifier: GPL-3.0-or-later
// The bare main window (no other parts installed) on a fresh folder, with
// scripted dialogs and a fixed date, shown offscreen; hooks count their calls.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "../../platform/scripted_dialogs.h"
#include "storage/app_paths.h"
#include "ui/qt/main_window.h"

namespace fundscape {

// Gives each test a main window on a temporary folder of its own, with scripted dialogs, a fixed
// date and hooks that record instead of acting. SetUp only fills in the paths, so a test can still
// write a settings file or change state before it calls Start. Start then builds the window, sets
// the hooks, initialises and shows it; from there tests read calls, rebuilds, sounds and
// systemCommands.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path base = dir.path().toStdString();
    paths.settingsFile = base / "fundscape.ini";
    paths.plansDir = base / "plans";
    paths.filesDir = base / "files";
    paths.sessionFile = paths.filesDir / "session.pln";
  }

  void TearDown() override {
    if (window) {
      // A test may have left this false, and the fixture's close rule would then refuse.
      allowClose = true;
      window->close();
    }
    // The hooks write to members declared after window, which would be destroyed before it, so the
    // window has to go first.
    window.reset();
  }

  void WriteSettingsFile(const std::string& text) { std::ofstream(paths.settingsFile) << text; }

  // Builds the window, wires counting hooks, runs the initialisation and shows it.
  void Start(const std::function<void(MainWindow&)>& beforeInitialise = {}) {
    // The date is month, day, year; start-up takes 2031 from it.
    window = std::make_unique<MainWindow>(state, dialogs, paths, [] { return std::string("06-15-2031"); });
    if (beforeInitialise) beforeInitialise(*window);
    window->playWave = [this](const QString& name) { sounds.push_back(name.toStdString()); };
    MainWindow::Hooks& h = window->hooks();
    h.LoadWizardState.Set([this] { calls.push_back("LoadWizardState"); });
    h.SetListView.Set([this] { calls.push_back("SetListView"); });
    h.ShowTipControls.Set([this] { calls.push_back("ShowTipControls"); });
    h.StartupPlan.Set([this] { calls.push_back("StartupPlan"); });
    h.RebuildAll.Set([this] { ++rebuilds; });
    h.LoadResults.Set([this] { calls.push_back("LoadResults"); });
    h.RepaintResults.Set([this] { calls.push_back("RepaintResults"); });
    h.GridColorGroup.Set([this](int index, int32_t colour) {
      calls.push_back("GridColorGroup " + std::to_string(index) + " " + std::to_string(colour));
    });
    window->AddSystemCommandRule([this](MainWindow::SystemCommand c) {
      systemCommands.push_back(c);
      // Noted while the rule runs, so tests can see what was already stored by then.
      lastTabAtSystemCommand = state.settings.LastTAB;
      return allowClose;
    });
    window->Initialise();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  int Height() const { return window->height(); }

  QTemporaryDir dir;
  AppPaths paths;
  AppState state;
  ScriptedDialogs dialogs;
  std::unique_ptr<MainWindow> window;

  std::vector<std::string> calls;
  std::vector<std::string> sounds;
  std::vector<MainWindow::SystemCommand> systemCommands;
  int lastTabAtSystemCommand = 0;
  int rebuilds = 0;
  bool allowClose = true;
};

}  // namespace fundscape
