// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/success_feature.h"

#include <algorithm>

#include <QEvent>
#include <QTimer>

#include "app/recalculated.h"
#include "chart/chart_scale.h"
#include "chart/qt/chart_widget.h"
#include "model/number_text.h"
#include "sim/returns_data.h"
#include "success/success_form.h"
#include "success/success_layer.h"
#include "success/success_spending.h"
#include "success/qt/spending_switch.h"
#include "ui/command_ids.h"
#include "app/qt/feature_host.h"

namespace fundscape {
namespace {

constexpr char kShownStatus[] = "  Success rate added to chart ...";
constexpr char kHiddenStatus[] = "  Success rate removed from chart ...";

SuccessDialogContext DialogContext() {
  SuccessDialogContext c;
  c.builtInSource = "Built-in: " + BuiltInReturns().source;
  c.dataVolatility = [](double stocks, const std::string& file) -> std::optional<double> {
    if (file.empty()) return ComputeReturnsStatistics(BuiltInReturns(), stocks / 100).mix_sd * 100;
    const ReturnsResult table = ReadReturnsFile(file);
    if (!table) return std::nullopt;
    return ComputeReturnsStatistics(*table, stocks / 100).mix_sd * 100;
  };
  c.dataInflation = [](double stocks, const std::string& file) -> std::optional<std::string> {
    ReturnsResult read = file.empty() ? ReturnsResult(BuiltInReturns()) : ReadReturnsFile(file);
    if (!read) return std::nullopt;
    const ReturnsStatistics st = ComputeReturnsStatistics(*read, stocks / 100);
    return "from the data: \u00B1" + FormatPicture(st.inflation_sd * 100, "#0.0") + "%, lag-1 " +
           FormatPicture(st.inflation_autocorrelation, "#0.00") + ", with returns " +
           FormatPicture(st.inflation_mix_correlation, "#0.00");
  };
  c.checkReturnsFile = [](const std::string& file) -> std::optional<std::string> {
    const ReturnsResult table = ReadReturnsFile(file);
    if (table) return std::nullopt;
    return "Returns file: it cannot be used (" + table.error().Message() + ").";
  };
  return c;
}

}  // namespace

SuccessFeature::SuccessFeature(FeatureHost& window) : QObject(&window.widget()), window_(window), runner_(this) {
  window_.widget().installEventFilter(this);
  if (ChartWidget* chart = window_.chart()) {
    chart_ = chart;
    switch_ = new SpendingSwitch(chart);
    connect(switch_, &SpendingSwitch::chosen, this, [this](bool spending) {
      // Through the dispatcher, as the item and the key go, when the item's
      // toggle gives the side chosen; Net worth chosen while "Success by
      // Age" shows is no toggle of the item's (it would give Spending).
      const SuccessSettings& s = window_.state().settings.success;
      if (spending == !(s.Spending == 1 && s.ByAge != 1)) window_.RunCommand(cmd::kSpendingByAge);
      else ShowSpending(spending);
    });
    chart->installEventFilter(this);
    SyncSwitch();
  }
}

// Goes with the window's children, after the window itself: it touches
// nothing of the window here, and the runner stops and joins its runs.
SuccessFeature::~SuccessFeature() = default;

PlanKind SuccessFeature::OnDisplay() const {
  return window_.state().settings.BasicCalc == 1 ? PlanKind::Basic : PlanKind::Advanced;
}

const SuccessView* SuccessFeature::Current() const {
  if (window_.state().settings.success.Show != 1 || viewPlan_ != OnDisplay()) return nullptr;
  return &view_;
}

void SuccessFeature::Start() {
  if (window_.state().settings.success.Show != 1) return;
  if (!window_.widget().isVisible()) {
    // The first run waits for the window: start-up shows the window as fast as without it.
    startWhenShown_ = true;
    return;
  }
  const AppState& state = window_.state();
  const PlanKind plan = OnDisplay();
  // Copies, taken now: the run never sees the live records or settings.
  // The free memory is read only when even the smallest budget could cut the
  // run: reading it takes longer than starting a small run.
  constexpr std::size_t kSmallestBudget = std::size_t{128} << 20;
  const int paths = SimOptionsOf(state.settings.success).paths;
  const std::size_t budget =
      PathsWithin(paths, kSmallestBudget) >= paths ? kSmallestBudget : SuccessMemoryBudget();
  SuccessJob job = plan == PlanKind::Basic ? MakeSuccessJob(state.B, state.ext, state.settings.success, budget)
                                           : MakeSuccessJob(state.A, state.ext, state.settings.success, budget);
  if (ShowsSpending(state.settings.success)) AskSpendingFigures(job.options);
  // Nothing it depends on changed (Tab through unchanged boxes): the figure on
  // display, or the run on its way, stays.
  if (startedJob_ && startedPlan_ == plan && (running_ || viewPlan_ == plan) && SameFigures(job, *startedJob_))
    return;
  startedJob_ = job;
  startedPlan_ = plan;
  const int asked = job.pathsAsked;
  const SuccessPlanFacts facts = job.facts;
  const int run = ++runs_;
  running_ = true;
  runner_.Start(
      [job = std::move(job), workspace = workspaces_.Take()](const JobControl<SimResult>& control) mutable {
        SimResult result = RunSuccessJob(
            job, control.StopToken(), [&control](const SimResult& partial) { control.Post(SimResult(partial)); },
            workspace.get());
        workspace.reset();  // free for the next run at once
        return result;
      },
      {[this, plan, asked, facts, run, ext = state.ext](SimResult&& r) {
         running_ = false;
         Deliver(std::move(r), plan, asked, facts, run, ext);
       },
       [this, plan, asked, facts, run, ext = state.ext](SimResult&& r) {
         Deliver(std::move(r), plan, asked, facts, run, ext);
       },
       [this, plan, run, ext = state.ext](const std::string& why) {
         running_ = false;
         SimResult failed;
         failed.reason = why;
         Deliver(std::move(failed), plan, 0, {}, run, ext);
       }});
}

void SuccessFeature::Deliver(SimResult&& result, PlanKind plan, int pathsAsked, const SuccessPlanFacts& facts,
                             int run, const PlanExtension& ext) {
  if (result.cancelled) return;
  ++deliveries_;
  // Later rounds of one refining run keep the first round's scale.
  view_ = Refined(view_, ViewOf(result, window_.state().settings.success, pathsAsked, facts),
                  viewRun_ == run && viewPlan_ == plan);
  shown_ = Shown{std::move(result), pathsAsked, facts};
  viewPlan_ = plan;
  viewRun_ = run;
  viewExt_ = ext;
  Redraw();
}

void SuccessFeature::Clear() {
  runner_.Cancel();
  running_ = false;
  startedJob_.reset();
  view_ = {};
  shown_.reset();
  viewPlan_.reset();
}

void SuccessFeature::Redraw() {
  const SuccessView* view = Current();
  std::vector<std::string> lines = view != nullptr ? view->lines : std::vector<std::string>{};
  window_.state().successLines = lines;
  window_.DrawChart();
  SyncSwitch();
  if (ChartWidget* chart = window_.chart()) {
    QStringList text;
    for (const std::string& line : lines) text << QString::fromStdString(line);
    const AppState& state = window_.state();
    if (ShowsSpending(state.settings.success)) {
      // The picture's figures in words, after the lines the summary has too.
      const ChartPlan plan = state.settings.BasicCalc == 1 ? BasicChartPlan(state.B, state.settings)
                                                           : AdvancedChartPlan(state.A, state.settings);
      text << QString::fromStdString(
          SpendingDescriptionText(view, plan, state.settings.success.TodayDollars == 1));
    }
    // Read out by a screen reader; setting it tells the accessibility bus of the change.
    const QString description = text.join(QLatin1Char('\n'));
    if (chart->accessibleDescription() != description) chart->setAccessibleDescription(description);
    // The chart may shorten a long line; the tooltip keeps every word.
    if (chart->toolTip() != description) chart->setToolTip(description);
  }
}

void SuccessFeature::SyncSwitch() {
  if (switch_ == nullptr) return;
  const SuccessSettings& s = window_.state().settings.success;
  switch_->Show(s.ByAge == 1       ? SpendingSwitch::Side::Neither
                : s.Spending == 1 ? SpendingSwitch::Side::Spending
                                  : SpendingSwitch::Side::NetWorth);
  // A switch for the band: there with the success rate only.
  const bool shown = s.Show == 1;
  if (switch_->isHidden() == shown) {
    switch_->setVisible(shown);
    if (const ChartWidget* chart = window_.chart()) PlaceSwitch(*chart);
  }
}

void SuccessFeature::PlaceSwitch(const QWidget& chart) {
  switch_->adjustSize();
  // In the corner above the title's row (the title stands 20 pixels down),
  // clear of it however narrow the chart.
  const QRect inside = chart.contentsRect();
  switch_->move(std::max(inside.left(), inside.right() - switch_->width() - 2), inside.top() + 1);
  switch_->raise();
}

void SuccessFeature::Toggle() {
  SuccessSettings& s = window_.state().settings.success;
  s.Show = s.Show == 1 ? 0 : 1;
  window_.SetMenus();
  if (s.Show == 1) {
    window_.SetStatus(kShownStatus);
    Start();
  } else {
    window_.SetStatus(kHiddenStatus);
    Clear();
  }
  Redraw();
}

void SuccessFeature::ToggleTodayDollars() {
  SuccessSettings& s = window_.state().settings.success;
  s.TodayDollars = s.TodayDollars == 1 ? 0 : 1;
  window_.SetMenus();
  // Only the picture and the lines change: the figures on display are read
  // again in the other dollars, with no run.
  if (shown_ && viewPlan_) {
    const SuccessView again = ViewOf(shown_->result, s, shown_->pathsAsked, shown_->facts);
    view_ = Refined(view_, again, true);
  }
  Redraw();
}

void SuccessFeature::ToggleByAge() {
  SuccessSettings& s = window_.state().settings.success;
  s.ByAge = s.ByAge == 1 ? 0 : 1;
  window_.SetMenus();
  // Back to a side of the switch that wants the spending figures.
  if (ShowsSpending(s)) Start();
  Redraw();
}

void SuccessFeature::ToggleSpending() {
  const SuccessSettings& s = window_.state().settings.success;
  ShowSpending(!(s.Spending == 1 && s.ByAge != 1));
}

void SuccessFeature::ShowSpending(bool spending) {
  SuccessSettings& s = window_.state().settings.success;
  s.Spending = spending ? 1 : 0;
  s.ByAge = 0;
  window_.SetMenus();
  // The figures on display have no spending when their run did not ask:
  // one that does (Start keeps a run whose figures already serve).
  if (ShowsSpending(s)) Start();
  Redraw();
}

void SuccessFeature::EditSettings() {
  SuccessSettings edited = window_.state().settings.success;
  if (!window_.dialogs().SuccessRateSettings(edited, DialogContext())) return;
  edited = Clamped(edited);
  edited.Show = window_.state().settings.success.Show;
  if (edited == window_.state().settings.success) return;
  window_.state().settings.success = edited;
  if (edited.Show != 1) return;
  // Other settings, other paths: the old figures are not shown beside the new bars.
  Clear();
  Redraw();
  Start();
}

void SuccessFeature::Recalculated(const PlanRecalculated& what) {
  if (window_.state().settings.success.Show != 1) return;
  const PlanKind plan = OnDisplay();
  const bool shownWasRecalculated = plan == PlanKind::Basic ? what.basic != nullptr : what.advanced != nullptr;
  if (!shownWasRecalculated) return;
  // Until the new run delivers, the same plan keeps its band; another plan, or
  // one that replaced it, shows none rather than figures that are not its own.
  // Nor does a band of the plan's other assumptions stay (another success age, floor or mix).
  if (what.replaced || !what.keepPlace || viewPlan_ != plan || viewExt_ != window_.state().ext) {
    view_ = {};
  shown_.reset();
    viewPlan_.reset();
    window_.state().successLines.clear();
    if (ChartWidget* chart = window_.chart(); chart != nullptr) {
      // The Spending view says it waits, as its picture does.
      const QString said =
          ShowsSpending(window_.state().settings.success) ? QString::fromLatin1(kSpendingWaitText) : QString();
      if (chart->accessibleDescription() != said) {
        chart->setAccessibleDescription(said);
        chart->setToolTip(said);
      }
    }
  }
  Start();
}

bool SuccessFeature::eventFilter(QObject* watched, QEvent* event) {
  if (switch_ != nullptr && watched == chart_ && event->type() == QEvent::Resize)
    PlaceSwitch(*static_cast<QWidget*>(watched));
  if (watched == &window_.widget() && event->type() == QEvent::Show && startWhenShown_) {
    startWhenShown_ = false;
    // After the window's first paint, not before it.
    QTimer::singleShot(0, this, [this] {
      Start();
    });
  }
  return QObject::eventFilter(watched, event);
}

SuccessFeature& InstallSuccessFeature(FeatureHost& window) {
  auto* feature = new SuccessFeature(window);
  const TextMeasurer measure = window.chart() != nullptr ? window.chart()->fonts().Measurer() : TextMeasurer{};
  for (ChartLayer& layer : SuccessLayers([feature] { return feature->Current(); }, measure))
    window.AddChartLayer(std::move(layer));
  window.RegisterCommand(cmd::kShowSuccess, [feature] { feature->Toggle(); });
  window.RegisterCommand(cmd::kSuccessSettings, [feature] { feature->EditSettings(); });
  window.RegisterCommand(cmd::kTodayDollars, [feature] { feature->ToggleTodayDollars(); });
  window.RegisterCommand(cmd::kSuccessByAge, [feature] { feature->ToggleByAge(); });
  window.RegisterCommand(cmd::kSpendingByAge, [feature] { feature->ToggleSpending(); });
  window.recalculated().Subscribe(recalc_order::kChartLayers,
                                  [feature](const PlanRecalculated& what) { feature->Recalculated(what); });
  return *feature;
}

}  // namespace fundscape
