// SPDX-License-Identifier: GPL-3.0-or-later
// The success rate in the window: after every recalculation of the plan on
// display a background run on copies of the plan and the settings, its
// results shown on the chart as they come, the two Settings items and the
// chart's accessible description.
#pragma once

#include <QObject>
#include <optional>

#include "jobs/qt/job_runner.h"
#include "model/recalculation.h"
#include "sim/simulate.h"
#include "success/success_run.h"

class QWidget;

namespace fundscape {

class FeatureHost;
class SpendingSwitch;
struct PlanRecalculated;

class SuccessFeature : public QObject {
  Q_OBJECT

 public:
  explicit SuccessFeature(FeatureHost& window);
  ~SuccessFeature() override;

  // What the chart shows for the plan on display; null while there is nothing.
  const SuccessView* Current() const;
  // Runs started and not yet delivered or cancelled.
  bool Running() const { return running_; }
  JobGeneration Generation() const { return runner_.Current(); }
  // Results delivered so far (partial ones included), for tests.
  int Deliveries() const { return deliveries_; }

  // Starts a run for the plan on display, cancelling any other.
  void Start();

  // "Show Success Rate", "Success Rate Settings ..." and the window's notification.
  void Toggle();
  void EditSettings();
  void ToggleTodayDollars();  // "Today's Dollars"
  void ToggleByAge();         // "Success by Age"
  void ToggleSpending();      // "Spending by Age": the switch to the side not shown
  // The band's switch on Spending or on Net worth; "Success by Age" goes.
  void ShowSpending(bool spending);
  // The switch in the chart's corner, shown with the success rate.
  SpendingSwitch* spendingSwitch() const { return switch_; }
  void Recalculated(const PlanRecalculated& what);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Deliver(SimResult&& result, PlanKind plan, int pathsAsked, const SuccessPlanFacts& facts, int run,
               const PlanExtension& ext);
  void Clear();
  void Redraw();
  void SyncSwitch();
  void PlaceSwitch(const QWidget& chart);
  PlanKind OnDisplay() const;

  FeatureHost& window_;
  SuccessWorkspaces workspaces_;  // declared before the runner, which goes first
  JobRunner<SimResult> runner_;
  SuccessView view_;
  std::optional<PlanKind> viewPlan_;  // the plan view_ belongs to
  std::optional<SuccessJob> startedJob_;  // what the latest run was given
  PlanKind startedPlan_ = PlanKind::Basic;
  PlanExtension viewExt_;             // and the plan's values it was run with
  // The result view_ was made from, to show it again in other dollars.
  struct Shown {
    SimResult result;
    int pathsAsked = 0;
    SuccessPlanFacts facts;
  };
  std::optional<Shown> shown_;
  int runs_ = 0;                      // runs started
  int viewRun_ = 0;                   // the run view_ comes from
  bool running_ = false;
  bool startWhenShown_ = false;
  int deliveries_ = 0;
  // A child of the chart; the chart known by its pointer, since the filter
  // sees its events while the window is taken apart.
  SpendingSwitch* switch_ = nullptr;
  const QObject* chart_ = nullptr;
};

// Adds the layers, the commands and the listener to the window; the feature
// lives as long as the window, and its runs end with it.
SuccessFeature& InstallSuccessFeature(FeatureHost& window);

}  // namespace fundscape
