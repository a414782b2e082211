// SPDX-License-Identifier: GPL-3.0-or-later
// The online update in the main window: command 607, the progress window, the
// message boxes centred over the window and the restart after the window closed.
#pragma once

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>

#include "update/check_for_update.h"
#include "update/qt/progress_window.h"

namespace fundscape {

class MainWindow;

class UpdateController : public QObject, public UpdateHost {
  Q_OBJECT

 public:
  UpdateController(MainWindow& window, UpdateConfig config);

  // Command 607.
  void CheckForUpdate();
  // After the window closed: installs and starts the download when the user asked for it.
  void RestartUpdate();

  bool restartFlag() const { return restartFlag_; }
  ProgressWindow* progressWindow() const { return progress_.data(); }

  // Starts the new version; tests may watch it.
  std::function<bool(const std::filesystem::path&)> startProgram;
  std::function<void()> beep;

  Dialogs& dialogs() override;
  ScreenRect WindowRect() override;
  void ShowProgress() override;
  void SetProgress(int percent) override;
  void CloseProgress() override;
  void Beep() override;
  void RunNetworkWait(const std::function<void()>& wait) override;
  void EndForRestart() override;

 private:
  MainWindow& window_;
  UpdateConfig config_;
  QPointer<ProgressWindow> progress_;
  bool running_ = false;
  bool restartFlag_ = false;
};

// Plugs the update into the window with the build's server and release key
// for the running executable.
UpdateController& InstallUpdateFeature(MainWindow& window);
UpdateController& InstallUpdateFeature(MainWindow& window, UpdateConfig config);

}  // namespace fundscape
