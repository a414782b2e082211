// SPDX-License-Identifier: GPL-3.0-or-later
// The real window with every part installed, on a fresh temporary folder,
// dialogs that ask nothing, the results tables shown; gone with its folder.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/app_state.h"
#include "storage/app_paths.h"
#include "platform/dialogs.h"
#include "ui/command_ids.h"
#include "app/qt/features.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plan_feature.h"
#include "ui/qt/plan_controller.h"

namespace fundscape {

class SilentDialogs : public Dialogs {
 public:
  // Every question is answered with Cancel at once, so no modal dialog can stall a run.
  int MsgBoxX(const std::string&, int, const std::string&) override { return mb::kIdCancel; }
  std::string InputBox(const std::string&, const std::string&, const std::string&, int, int) override {
    return {};
  }
  // Hands back the colour it was given, which leaves the caller's choice as it was.
  int32_t SelectColor(int32_t colour, std::array<int32_t, 16>&) override { return colour; }
  std::optional<std::filesystem::path> OpenFileName(const std::filesystem::path&) override { return {}; }
  std::optional<std::filesystem::path> SaveFileName(const std::filesystem::path&) override { return {}; }
  bool PrintChoice(PrintTarget&) override { return false; }
  bool OpenUrl(const std::string&) override { return false; }
};

class BenchWindow {
 public:
  // The folder comes first because every path given to the window lies inside it; the features are
  // installed before Initialise and show.
  BenchWindow() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, which afterwards
    // holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "fundscape-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    AppPaths paths;
    paths.settingsFile = folder_ / "fundscape.ini";
    paths.plansDir = folder_ / "plans";
    paths.filesDir = folder_ / "files";
    paths.sessionFile = paths.filesDir / "session.pln";
    // A fixed date keeps the runs independent of the day they are made.
    window = std::make_unique<MainWindow>(state, dialogs, paths, [] { return std::string("06-15-2026"); });
    window->playWave = [](const QString&) {};
    features = InstallFeatures(*window);
    plan = features.plan;
    window->Initialise();
    window->show();
    // The results tables shown, as a user watching them would have them.
    if (state.settings.HideDetails != 0) window->DlgProc(cmd::kDetails);
    // Handles the events pending from showing the window here, before a benchmark starts its
    // timing loop.
    QApplication::processEvents();
  }
  // Temporary copies are matched to the plan and the changed flag cleared before close; the window
  // is destroyed before its folder is removed.
  ~BenchWindow() {
    state.settings.AutoSaveSession = 0;
    state.tempB = state.B;
    state.tempA = state.A;
    state.tempExt = state.ext;
    state.B.ChangedFlag = 0;
    window->close();
    window.reset();
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Declared before the window built on them, so they outlive it: members are destroyed in reverse
  // order.
  AppState state;
  SilentDialogs dialogs;
  std::unique_ptr<MainWindow> window;
  PlanController* plan = nullptr;
  InstalledFeatures features;

 private:
  std::filesystem::path folder_;
};

}  // namespace fundscape
