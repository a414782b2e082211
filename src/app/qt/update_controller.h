// SPDX-License-Identifier: GPL-3.0-or-later
// The online update in the main window: command 607, the progress window, the
// message boxes centred over the window and the restart after the window closed.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <filesystem>
#include <functional>

#include "update/check_for_update.h"
#include "update/qt/network_wait.h"
#include "update/qt/progress_window.h"

namespace fundscape {

class FeatureHost;
class MainWindow;

class UpdateController : public QObject, public UpdateHost {
  Q_OBJECT

 public:
  UpdateController(FeatureHost& window, UpdateConfig config);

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
  bool DownloadCancelled() override { return cancelled_ || ending_; }
  void EndForRestart() override;

 private:
  FeatureHost& window_;
  UpdateConfig config_;
  QPointer<ProgressWindow> progress_;
  // Set on the window's thread, read on the network's.
  std::atomic<bool> cancelled_{false};  // this download's Cancel
  std::atomic<bool> ending_{false};     // the program is being ended
  bool running_ = false;
  bool restartFlag_ = false;
  NetworkWaitRunner waits_{this};  // the network waits run on its worker
};

// Plugs the update into the window with the build's server and release key
// for the running executable.
UpdateController& InstallUpdateFeature(FeatureHost& window);
UpdateController& InstallUpdateFeature(FeatureHost& window, UpdateConfig config);
// The same for a window whose host is made on the way (tests).
UpdateController& InstallUpdateFeature(MainWindow& window, UpdateConfig config);

}  // namespace fundscape
