// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/file_commands_install.h"

#include "app/file_commands.h"
#include "app/plan_files.h"
#include "ui/command_ids.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plan_controller.h"

namespace fundscape {

// Binds the file command ids, the start-up plan hook and a system-command rule to functions that
// work on the window's state, dialogs and paths. The lambdas hold plain pointers to both
// arguments, so window and plan must outlive the registered handlers.
void InstallFileCommands(MainWindow& window, PlanController& plan) {
  MainWindow* w = &window;
  PlanController* p = &plan;
  window.RegisterCommand(cmd::kNew, [w, p] { NewCommand(w->state(), *p, w->dialogs(), w->paths()); });
  window.RegisterCommand(cmd::kOpen, [w, p] { OpenCommand(w->state(), *p, w->dialogs(), w->paths()); });
  window.RegisterCommand(cmd::kSave, [w, p] { SaveCommand(w->state(), *p, w->dialogs(), w->paths()); });
  window.RegisterCommand(cmd::kSaveAs, [w, p] { SaveAsCommand(w->state(), *p, w->dialogs(), w->paths()); });
  // The id is captured by value, so each handler keeps its own number; kLastRecent is included.
  for (int id = cmd::kFirstRecent; id <= cmd::kLastRecent; ++id)
    window.RegisterCommand(id, [w, p, id] { RecentFileCommand(w->state(), *p, w->dialogs(), id); });
  window.RegisterCommand(cmd::kClearHistory, [w] { ClearHistoryCommand(w->state()); });

  MainWindow::Hooks& hooks = window.hooks();
  hooks.StartupPlan.Set([w, p] { StartUp(w->state(), *p, w->dialogs(), w->paths()); });
  // A false result for Close keeps the window open. End reaches the rule as not Close.
  window.AddSystemCommandRule([w, p](MainWindow::SystemCommand command) {
    return SystemCommand(w->state(), *p, w->dialogs(), w->paths(), w->SelectedTab(),
                         command == MainWindow::SystemCommand::Close);
  });
}

}  // namespace fundscape
