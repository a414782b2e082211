// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/update_controller.h"

#include <QApplication>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>

#include "model/version.h"
#include "ui/command_ids.h"
#include "app/qt/feature_host.h"
#include "update/qt/network_wait.h"
#include "update/restart_update.h"

namespace fundscape {

// Runs the online update for the window. The command hands this object to the update check, which
// calls back into it as its host for dialogs, the progress window and the network wait. Cancel and
// the end of the program only set flags, which the check reads through DownloadCancelled. When the
// check asks for a restart, a flag is set and the window closes; RestartUpdate does its work only
// if that flag stands.
UpdateController::UpdateController(FeatureHost& window, UpdateConfig config)
    : QObject(&window.widget()), window_(window), config_(std::move(config)) {
  startProgram = [](const std::filesystem::path& program) {
    return QProcess::startDetached(QString::fromStdString(program.string()), {});
  };
  beep = [] { QApplication::beep(); };
  // A program being ended does not wait for a download.
  window.OnEnding(*this, [this] { ending_ = true; });
}

void UpdateController::CheckForUpdate() {
  // A dialog of the check can run an event loop in which the command comes again; that second call
  // ends here, as does one after the restart was chosen.
  if (running_ || restartFlag_) return;
  running_ = true;
  fundscape::CheckForUpdate(kVersionText, config_, *this);
  running_ = false;
}

void UpdateController::RestartUpdate() {
  if (restartFlag_) fundscape::RestartUpdate(config_.executable, startProgram);
}

Dialogs& UpdateController::dialogs() { return window_.dialogs(); }

ScreenRect UpdateController::WindowRect() {
  const QRect frame = window_.widget().frameGeometry();
  return {frame.x(), frame.y(), frame.width(), frame.height()};
}

void UpdateController::ShowProgress() {
  // Deleting a null pointer does nothing, so the first download takes this path too.
  delete progress_.data();
  progress_ = new ProgressWindow(&window_.widget());
  cancelled_ = false;
  connect(progress_->cancelButton(), &QPushButton::clicked, this, [this] { cancelled_ = true; });
  progress_->show();
}

void UpdateController::SetProgress(int percent) {
  // Called on the worker thread: the bar is set on the window's own.
  QMetaObject::invokeMethod(
      this, [this, percent] {
        // The window may be deleted between the queueing of this call and its run; the QPointer is
        // null then and the late percentage is dropped.
        if (progress_) progress_->bar()->setValue(percent);
      },
      Qt::QueuedConnection);
}

void UpdateController::CloseProgress() {
  if (progress_) progress_->hide();
  delete progress_.data();
}

void UpdateController::Beep() {
  if (beep) beep();
}

void UpdateController::RunNetworkWait(const std::function<void()>& wait) { RunOffThread(waits_, wait, progress_.data()); }

void UpdateController::EndForRestart() {
  // Set before the close, because RestartUpdate does nothing without it.
  restartFlag_ = true;
  window_.CloseWithoutRules();
}

UpdateController& InstallUpdateFeature(FeatureHost& window) {
  return InstallUpdateFeature(window,
                             BuiltUpdateConfig(QCoreApplication::applicationFilePath().toStdString()));
}

UpdateController& InstallUpdateFeature(MainWindow& window, UpdateConfig config) {
  return InstallUpdateFeature(FeatureHostOf(window), std::move(config));
}

UpdateController& InstallUpdateFeature(FeatureHost& window, UpdateConfig config) {
  auto* update = new UpdateController(window, std::move(config));
  window.RegisterCommand(cmd::kOnlineUpdate, [update] { update->CheckForUpdate(); });
  window.hooks().RestartUpdate.Set([update] { update->RestartUpdate(); });
  return *update;
}

}  // namespace fundscape
