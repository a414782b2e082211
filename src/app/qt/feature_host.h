// SPDX-License-Identifier: GPL-3.0-or-later
// What a feature of the main window may use of it: the plan and the program's
// state, the recalculated notification, commands and their ids, the chart's
// layers, the status line and the dialogs interface. A feature runs its
// background work with a JobRunner (jobs/qt/job_runner.h) of its own, which
// delivers to the feature and ends with it. Features get this, never the
// window's class; features.cpp installs them, in their order.
#pragma once

#include <QList>
#include <functional>
#include <string>

#include "app/recalculated.h"
#include "chart/chart_layers.h"
#include "ui/qt/main_window.h"

class QAction;
class QObject;
class QWidget;

namespace fundscape {

struct AppPaths;
struct AppState;
class ChartWidget;
class Dialogs;
struct Fonts;

class FeatureHost {
 public:
  using Hooks = MainWindow::Hooks;
  using AfterCommand = MainWindow::AfterCommand;

  virtual ~FeatureHost() = default;

  // The plan records, the grid's lines, the settings: the application's state.
  virtual AppState& state() = 0;
  virtual const AppPaths& paths() const = 0;
  // Every modal step goes through it.
  virtual Dialogs& dialogs() = 0;
  // "Records of the plan were recalculated", its listeners in recalc_order.
  virtual RecalculatedNotification& recalculated() = 0;
  // Procedures of the window that a feature carries out (one owner each).
  virtual Hooks& hooks() = 0;

  // A command id's handler: one per id.
  virtual void RegisterCommand(int id, std::function<void()> handler, AfterCommand after = AfterCommand::Nothing) = 0;
  // An edit still open is taken into the plan before every command that reads it.
  virtual void AddPendingEditCommit(std::function<void()> commit) = 0;
  virtual void CommitPendingEdits() = 0;
  // Items shown above Cut in the edit popup.
  virtual void AddEditPopupActions(const QList<QAction*>& actions) = 0;

  // The chart: a layer behind or in front of the bars, a redraw, the widget.
  virtual void AddChartLayer(ChartLayer layer) = 0;
  virtual void DrawChart() = 0;
  virtual ChartWidget* chart() const = 0;
  // What plays the sound of a chart copied (tests keep it quiet); read at each use.
  virtual const std::function<void(const QString&)>& wavePlayer() const = 0;

  virtual void SetStatus(const std::string& text) = 0;
  virtual std::string StatusText() const = 0;
  virtual void SetMenus() = 0;
  // The action of a menu item or key, or null.
  virtual QAction* menuAction(int id) const = 0;
  // The window's action of a command (made on first use), for a feature's own buttons and popups.
  virtual QAction* CommandAction(int id) = 0;
  // Runs a command as a button or key would, through the dispatcher.
  virtual void RunCommand(int id) = 0;
  virtual void ResizeWindow() = 0;
  // Tab page 1 (Basic) or 2 (Advanced).
  virtual void SelectTab(int page) = 0;
  virtual int SelectedTab() const = 0;

  // Controls a feature places: 517 on the Advanced page.
  virtual QWidget* advancedPage() const = 0;
  virtual const Fonts& fonts() const = 0;
  virtual void AttachControl(int id, QWidget* widget) = 0;
  virtual QWidget* control(int id) const = 0;

  // The window as a parent of the feature's own objects, windows and actions,
  // and for placing them.
  virtual QWidget& widget() = 0;

  // Ends the window without the close rules (the update's restart).
  virtual void CloseWithoutRules() = 0;
  // Around everything a command id does (the same command may start others inside).
  virtual void OnCommand(QObject& context, std::function<void(int id)> starting,
                         std::function<void(int id)> finished) = 0;
  // Runs `then` when the program is being ended without a user, while `context` lives.
  virtual void OnEnding(QObject& context, std::function<void()> then) = 0;
};

// The host of `window`'s features, made with the first call and living as long
// as the window.
FeatureHost& FeatureHostOf(MainWindow& window);

}  // namespace fundscape
