// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: builds the main window, runs it, and after a close that
// went ahead hands over to the update's restart step. One optional argument
// names a plan file to open at start.
#include <QApplication>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/qt/command_line.h"
#include "storage/app_paths.h"
#include "storage/home_lock.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/end_signals.h"
#include "ui/qt/fonts.h"
#include "app/qt/features.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_dialogs.h"
#include "platform/qt/resources.h"

int main(int argc, char* argv[]) {
  if (const std::optional<int> status = fundscape::AnswerHelpOrVersion(argc, argv)) return *status;
  QApplication app(argc, argv);
  // "fundscape PLAN.pln", as the file manager starts it for a plan file.
  std::string startPlan;
  if (const std::optional<int> status = fundscape::ReadCommandLine(QApplication::arguments(), startPlan))
    return *status;
  QApplication::setApplicationName(QStringLiteral("Fundscape"));
  QApplication::setDesktopFileName(QStringLiteral("org.fundscape.Fundscape"));
  fundscape::RegisterTahoma();
  fundscape::InstallAccessibleInterfaces();
  QApplication::setFont(fundscape::DefaultFont());
  QApplication::setWindowIcon(fundscape::ResourceIcon(QStringLiteral("logo")));

  // Before anything can take long: a signal from now on waits in its pipe
  // until the window can end properly.
  fundscape::EndSignals endSignals;
  fundscape::AppState state;
  state.startPlan = startPlan;
  const fundscape::AppPaths paths =
      fundscape::ResolveAppPaths(QCoreApplication::applicationFilePath().toStdString());
  fundscape::QtDialogs dialogs;
  int result = 0;
  {
    fundscape::MainWindow window(state, dialogs, paths);
    dialogs.setMainWindow(&window);
    QObject::connect(&endSignals, &fundscape::EndSignals::Ended, &window,
                     &fundscape::MainWindow::EndWithoutUser);
    // Held until the program ends; a second program on this home only reads.
    fundscape::HomeLock lock(fundscape::LockFileFor(paths));
    if (!fundscape::ClaimHome(state, dialogs, lock)) return 0;
    fundscape::InstallFeatures(window);
    window.Initialise();
    window.show();
    result = QApplication::exec();
    window.EndWithoutUser();  // a loop ended from outside (the desktop's session) ends like a signal
    lock.Release();  // before a restarted new version looks for it
    window.RunExitSteps();
  }
  return result;
}
