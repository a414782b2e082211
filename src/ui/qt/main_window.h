// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: toolbars, chart surface, splitter bar, tab control with the
// Basic and the Advanced page, status bar. Other parts plug in through
// AttachControl, RegisterCommand and the hooks.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/recalculated.h"
#include "chart/chart_layers.h"
#include "storage/app_paths.h"
#include "platform/dialogs.h"
#include "ui/clock.h"
#include "ui/hook.h"
#include "ui/settings_commands.h"
#include "ui/qt/fonts.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace fundscape {

class ChartWidget;
class SplitterBar;
class ToolbarButton;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // Wayland can neither tell nor set a window's position; tests choose it on any platform.
  void SetPositionUnsupported(bool unsupported) { positionUnsupported_ = unsupported; }

  // The deferred recalculation, posted to this window.
  static constexpr int kRecalcMessage = 1000 + 500;  // QEvent::User + 500

  // End: the program is being ended (a signal, the desktop's session) and
  // nobody can be asked; the rules keep what they must and cannot refuse.
  enum class SystemCommand { Close, Move, Size, Minimize, Maximize, Restore, End };

  // Procedures of other parts that this window calls. Each has one owner: a
  // second Set throws. Unset hooks do nothing (RebuildAll then only redraws
  // the chart).
  struct Hooks {
    Hook<void()> RebuildAll{"RebuildAll"};            // also what RecalcMessage runs
    Hook<void()> RebuildReplaced{"RebuildReplaced"};  // RebuildAll after a wizard put another plan in place
    Hook<void()> LoadWizardState{"LoadWizardState"};  // start-up step 1: risk settings, wizard reset
    Hook<void()> SetListView{"SetListView"};          // start-up step 7; command 612
    Hook<void()> ShowTipControls{"ShowTipControls"};  // start-up step 8; command 584
    Hook<void()> StartupPlan{"StartupPlan"};          // start-up step 9: the start-up rule and the reload sequence
    Hook<void()> LoadResults{"LoadResults"};          // command 613: Advanced, then Basic results
    Hook<void()> RepaintResults{"RepaintResults"};    // commands 595 to 598; default repaints 516 and 515
    Hook<void()> GridRepaint{"GridRepaint"};          // after every layout
    Hook<void(int paletteIndex, int32_t colour)> GridColorGroup{"GridColorGroup"};  // 599 (3), 600 (1), 601 (2)
    Hook<void()> RestartUpdate{"RestartUpdate"};  // after the window closed and the settings were written
  };

  // Whether the dispatcher recalculates the plan on display after a registered command.
  enum class AfterCommand { Nothing, Recalculate };

  MainWindow(AppState& state, Dialogs& dialogs, AppPaths paths, DateSource today = SystemDateText,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window's initialisation, run once before the window is first shown.
  void Initialise();
  // After the event loop ended: the update's restart step when the window closed.
  void RunExitSteps();

  AppState& state() { return state_; }
  Dialogs& dialogs() { return dialogs_; }
  const AppPaths& paths() const { return paths_; }
  Hooks& hooks() { return hooks_; }
  // "Records of the plan were recalculated": the tables, the grid and the
  // chart follow, in recalc_order; any part may subscribe.
  RecalculatedNotification& recalculated() { return recalculated_; }
  // Adds a layer to the chart of either plan, drawn after those added before
  // it in its place (behind or in front of the bars); it shows with the next DrawChart.
  void AddChartLayer(ChartLayer layer) { chartLayers_.push_back(std::move(layer)); }
  const Fonts& fonts() const { return fonts_; }

  QWidget* basicPage() const { return basicPage_; }
  QWidget* advancedPage() const { return advancedPage_; }
  QTabWidget* tabControl() const { return tab_; }
  ChartWidget* graphic() const { return graphic_; }
  QToolBar* mainToolbar() const { return mainToolbar_; }
  QToolBar* advancedToolbar() const { return advToolbar_; }
  SplitterBar* splitter() const { return splitter_; }
  QStatusBar* statusBar() const { return statusBar_; }
  ToolbarButton* button(int id) const;
  QAction* menuAction(int id) const;        // a popup item by command id
  // The one action of a command id: its toolbar button, popup item and key
  // all trigger it, so their states cannot drift apart. Made on first use.
  QAction* CommandAction(int id);
  QMenu* popupMenu(std::string_view name) const;  // "Edit", "Settings", ..., "Recent"

  // Controls made by other parts: 516 (Basic page) and 515, 517 (Advanced
  // page) are sized by the layout; 516 and 515 shown by SetMenus; 534 and 517
  // take the focus on a tab change.
  void AttachControl(int id, QWidget* widget);
  QWidget* control(int id) const;

  // A handler for a command id this window does not carry out itself (file
  // commands, chart output, grid, wizard, update). An id has one handler: a
  // second registration throws.
  void RegisterCommand(int id, std::function<void()> handler, AfterCommand after = AfterCommand::Nothing);
  bool HasCommand(int id) const { return commands_.count(id) != 0; }

  // Parts with an edit that may still be open (a typed panel value, a grid
  // cell being edited) take it into the plan here; runs before every command
  // that reads the plan and before the close and session rules.
  void AddPendingEditCommit(std::function<void()> commit);
  void CommitPendingEdits();

  // Rules for every system command, run in order after "LastTAB" was stored;
  // a Close goes ahead only when every rule agrees.
  void AddSystemCommandRule(std::function<bool(SystemCommand)> rule);

  // Ends the window without asking the close rules (the update's restart);
  // the settings are still written.
  void CloseWithoutRules();

  // The close of an ending without a user: open dialogs are turned down, the
  // rules run with End, the settings are written and every event loop ends.
  // Before the initialisation has finished it waits for it; once closed it
  // does nothing.
  void EndWithoutUser();

  // How long a move or resize must be quiet before it counts as one system command.
  void SetGeometryQuietInterval(int ms);

  void SetStatus(const std::string& text);
  std::string StatusText() const;
  void SetTitle(const std::string& title);

  // The command dispatcher: every id from buttons, popup items and keys.
  void DlgProc(int id);
  // The pages' handler: tip buttons, the Enter key (1), combo selections
  // (534..544, code 1) and the check box (531, code 0).
  void TabProc(int id, int code);
  // Queues RecalcMessage behind the current handler.
  void PostRecalc();

  // Selects tab page 1 or 2 without running the tab control's own handler.
  void SelectTab(int page);
  int SelectedTab() const;

  void SetMenus();
  void ResizeWindow();
  void DrawChart();
  void MoveVABar();

  // The drop-down arrow of a main-toolbar button (555, 557, 558, 568, 582).
  void DropDown(int buttonId);
  // The edit popup of the Basic panel's fields, at a screen point.
  void PopupEditMenu(const QPoint& globalPos);
  // Items shown above Cut in the edit popup (the plan's Undo and Redo).
  void AddEditPopupActions(const QList<QAction*>& actions);
  // The text of a recent-files item as last shown.
  std::string RecentItemText(int id) const;

  void DisplayTip(int id);
  void About();

  // Replaces the sound of "Copy Dialog" (tests keep it quiet).
  std::function<void(const QString&)> playWave;

 signals:
  // EndWithoutUser has begun: long waits should give up.
  void Ending();
  // Around everything a command id does, after an open edit was taken into
  // the plan; the same command may start others inside.
  void commandStarting(int id);
  void commandFinished(int id);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Construction, in this order.
  void CreateToolbars();
  void CreateSplitter();
  void CreateBottomPanel();
  void CreateGraphic();
  void CreateStatusBar();
  // Initialisation.
  void BuildAccelerators();
  void CreateContextMenus();
  void ApplyPlacement();
  void PlaceAgainIfFrameChanged();
  void WriteSettings();
  void KeepEnding();

  void OnTabSelected(int index);
  void RecalcMessage();
  void RebuildAll();
  void SystemCommandArrived(SystemCommand command);
  void GeometryChangedByUser(bool resized);

  void StartDrag();
  void EndDrag();
  void SplitterDoubleClick();

  void EditChartTitle(const char* title, std::string& variable);
  void PickColor(int32_t& colour);
  void RepaintResults();
  void ApplyDisplayStep(DisplayStep step);
  void GridColorGroup(int paletteIndex, int32_t& colour);
  void EditCommand(int id);
  void CopyDialog();
  void RebuildRecentMenu();
  bool RunRegistered(int id);
  bool RunSystemCommandRules(SystemCommand command);

  AppState& state_;
  Dialogs& dialogs_;
  AppPaths paths_;
  DateSource today_;
  Hooks hooks_;
  RecalculatedNotification recalculated_;
  ChartLayers chartLayers_;
  Fonts fonts_;

  QToolBar* mainToolbar_ = nullptr;
  QToolBar* advToolbar_ = nullptr;
  SplitterBar* splitter_ = nullptr;
  QTabWidget* tab_ = nullptr;
  QWidget* basicPage_ = nullptr;
  QWidget* advancedPage_ = nullptr;
  ChartWidget* graphic_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* statusLabel_ = nullptr;

  std::map<int, ToolbarButton*> buttons_;
  std::map<int, QAction*> menuActions_;  // the popup items' actions, by id
  std::map<int, QAction*> actions_;      // the one action of each command id
  std::map<std::string, QMenu*, std::less<>> menus_;
  std::map<int, QPointer<QWidget>> controls_;
  struct Command {
    std::function<void()> handler;
    AfterCommand after = AfterCommand::Nothing;
  };
  std::map<int, Command> commands_;
  std::vector<std::function<void()>> pendingEditCommits_;
  std::vector<std::function<bool(SystemCommand)>> systemCommandRules_;
  bool closingWithoutRules_ = false;
  bool endPending_ = false;
  QTimer* ender_ = nullptr;
  std::map<int, std::string> recentTexts_;
  std::vector<int> acceleratorKeys_;  // key | modifiers of each accelerator
  QList<QAction*> editPopupExtras_;   // until the edit popup is made

  bool dragging_ = false;
  bool initialised_ = false;
  bool shown_ = false;
  bool geometryArmed_ = false;  // user moves and resizes count as system commands
  bool placing_ = false;
  bool closed_ = false;
  bool lastChangeWasResize_ = false;
  bool positionUnsupported_ = false;  // Wayland: the window cannot learn or set its position
  QSize placedFrame_;  // the frame ApplyPlacement allowed for
  QTimer geometryTimer_;
  QTimer stateChangeQuiet_;
};

}  // namespace fundscape
