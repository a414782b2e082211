// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/features.h"

#include "app/qt/assumptions_feature.h"
#include "app/qt/chart_commands.h"
#include "app/qt/feature_host.h"
#include "app/qt/grid_window.h"
#include "app/qt/help_feature.h"
#include "app/qt/plan_undo.h"
#include "ui/command_ids.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plan_feature.h"
#include "ui/qt/plan_controller.h"
#include "app/qt/update_controller.h"
#include "app/qt/wizard_install.h"
#include "app/qt/success_feature.h"
#include "app/qt/variants_feature.h"

namespace fundscape {
namespace {

// The window as its features see it.
class WindowFeatureHost final : public QObject, public FeatureHost {
 public:
  // Makes the host a Qt child of the window, so the window deletes it and `window_` stays a valid
  // reference for as long as the host can be reached. Nobody else may delete it.
  explicit WindowFeatureHost(MainWindow& window) : QObject(&window), window_(window) {
    // The name is how FeatureHostOf finds the host again; without it a second call would make a
    // second host.
    setObjectName(QStringLiteral("featureHost"));
  }

  AppState& state() override { return window_.state(); }
  const AppPaths& paths() const override { return window_.paths(); }
  Dialogs& dialogs() override { return window_.dialogs(); }
  RecalculatedNotification& recalculated() override { return window_.recalculated(); }
  Hooks& hooks() override { return window_.hooks(); }
  // The default for `after` stands only in the FeatureHost declaration, so a call made through
  // this class rather than the interface has to name it.
  void RegisterCommand(int id, std::function<void()> handler, AfterCommand after) override {
    window_.RegisterCommand(id, std::move(handler), after);
  }
  void AddPendingEditCommit(std::function<void()> commit) override { window_.AddPendingEditCommit(std::move(commit)); }
  void CommitPendingEdits() override { window_.CommitPendingEdits(); }
  void AddEditPopupActions(const QList<QAction*>& actions) override { window_.AddEditPopupActions(actions); }
  void AddChartLayer(ChartLayer layer) override { window_.AddChartLayer(std::move(layer)); }
  void DrawChart() override { window_.DrawChart(); }
  ChartWidget* chart() const override { return window_.graphic(); }
  // Hands out a reference to the window's own member, so a player that is replaced after the
  // features are installed is still the one heard.
  const std::function<void(const QString&)>& wavePlayer() const override { return window_.playWave; }
  void SetStatus(const std::string& text) override { window_.SetStatus(text); }
  std::string StatusText() const override { return window_.StatusText(); }
  QAction* menuAction(int id) const override { return window_.menuAction(id); }
  QAction* CommandAction(int id) override { return window_.CommandAction(id); }
  void RunCommand(int id) override { window_.DlgProc(id); }
  void SetMenus() override { window_.SetMenus(); }
  void ResizeWindow() override { window_.ResizeWindow(); }
  void SelectTab(int page) override { window_.SelectTab(page); }
  int SelectedTab() const override { return window_.SelectedTab(); }
  QWidget* advancedPage() const override { return window_.advancedPage(); }
  const Fonts& fonts() const override { return window_.fonts(); }
  void AttachControl(int id, QWidget* widget) override { window_.AttachControl(id, widget); }
  QWidget* control(int id) const override { return window_.control(id); }
  QWidget& widget() override { return window_; }
  void CloseWithoutRules() override { window_.CloseWithoutRules(); }
  // Both connections hang on `context`, so Qt drops them when it is destroyed and a feature needs
  // no unsubscribing. A command that runs another gives nested pairs, starting A, starting B,
  // finished B, finished A; PlanUndo's scopes count on each start having its finish.
  void OnCommand(QObject& context, std::function<void(int)> starting, std::function<void(int)> finished) override {
    connect(&window_, &MainWindow::commandStarting, &context, std::move(starting));
    connect(&window_, &MainWindow::commandFinished, &context, std::move(finished));
  }
  // Tied to `context` in the same way: once that object is gone, `then` is no longer called.
  void OnEnding(QObject& context, std::function<void()> then) override {
    connect(&window_, &MainWindow::Ending, &context, std::move(then));
  }

 private:
  // Not owned. A child left for Qt's base-class destructor to delete goes after MainWindow's own
  // members, so a feature's destructor must not count on calls through the host.
  MainWindow& window_;
};

}  // namespace

// The window keeps no pointer to its host; it is looked up among the direct children by object
// name. The class declares no Q_OBJECT, so qobject_cast could not pick it out by type, and the
// static_cast rests on that name being unique.
FeatureHost& FeatureHostOf(MainWindow& window) {
  // Only this file names a child so.
  if (QObject* host = window.findChild<QObject*>(QStringLiteral("featureHost"), Qt::FindDirectChildrenOnly))
    return *static_cast<WindowFeatureHost*>(host);
  // Not a leak: the constructor passes the window as parent, which takes ownership.
  return *new WindowFeatureHost(window);
}

// Each feature gets the collaborators it works with here, and registers its
// commands, hooks and listeners with the window.
InstalledFeatures InstallFeatures(MainWindow& window) {
  // main calls this before MainWindow::Initialise, so popup menus and settings that come with it
  // are not there yet. A feature that needs them has to wait for a later event, as HelpFeature
  // does with the window's Show.
  FeatureHost& host = FeatureHostOf(window);
  InstalledFeatures parts;
  // First, because the grid, the wizard, the assumptions, the variants and the undo history are
  // all handed this controller.
  PlanController& plan = InstallPlanFeature(window);
  parts.plan = &plan;
  InstallChartCommands(host);
  // The Advanced results table is passed as the widget that follows the grid in the tab order, so
  // it has to exist by now.
  parts.grid = &InstallGridWindow(host, plan, &plan.AdvancedResults());
  // The lambdas capture the controller itself, not the local name `plan`, so they remain valid
  // after this function returns, as long as the window keeps the controller.
  InstallWizardWindow(host, WizardPanel{[&plan] { return plan.PanelTexts(); },
                                          [&plan](const BasicPanelTexts& texts) { plan.ShowPanelTexts(texts); }});
  InstallUpdateFeature(host);
  parts.help = &InstallHelpFeature(host);
  parts.success = &InstallSuccessFeature(host);
  InstallAssumptionsFeature(host, plan);
  parts.variants = &InstallVariantsFeature(host, plan);
  // Last: it takes what the others changed.
  parts.undo = &InstallPlanUndo(host, plan, *parts.grid);
  // After Undo and Redo, which head the Basic edit popup.
  host.AddEditPopupActions({host.CommandAction(cmd::kKeepVariant)});
  // The pointers own nothing: copying or dropping the struct leaves the features in place.
  return parts;
}

}  // namespace fundscape
