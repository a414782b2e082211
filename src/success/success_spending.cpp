// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_spending.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_annotation.h"
#include "model/number_text.h"

namespace fundscape {
namespace {

// Turns a run's view and the plan's own projection into the spending chart, and into the same
// figures in words. SpendingShownOf brings both into one kind of dollars, paired by index, and the
// drawing and the description read that pair. Each asks SpendingMissingText and checks for an
// empty band before it touches the first or last age, and gives a sentence instead when there is
// nothing to show. DrawSpendingByAge settles the tick first, then the plot, then the frame that
// places the band; the plan's line reuses that frame's tick, so both match the labels on the axis.
bool Finite(const BandColumn& c) {
  return std::isfinite(c.p10) && std::isfinite(c.p25) && std::isfinite(c.p50) && std::isfinite(c.p75) &&
         std::isfinite(c.p90);
}

// A figure that is not finite, or is below zero, reads as $0. The finite test has to come first:
// std::max(v, 0.0) hands a NaN straight back.
std::string Dollars(double v) { return "$" + FormatPicture(std::isfinite(v) ? std::max(v, 0.0) : 0.0, "##,###,###,##0"); }

}  // namespace

std::string NoRetirementYearText(int successAge) {
  return "No retirement year up to age " + std::to_string(successAge) + ": no spending to show";
}

bool ShowsSpending(const SuccessSettings& s) { return s.Show == 1 && s.Spending == 1 && s.ByAge != 1; }

// Pairs each usable band column with the plan's spending at the same age. band and plan grow
// together, so index i means the same age in both; a column skipped here is missing from both.
SpendingShown SpendingShownOf(const SuccessView& view, const ChartPlan& plan, bool todayDollars) {
  SpendingShown shown;
  for (const BandColumn& c : InBarsDollars(view.spending, plan.deflator, todayDollars)) {
    // The age indexes the plan's arrays below, so the range test must come before any lookup.
    if (c.age < 0 || c.age > kLastAge || !Finite(c)) continue;
    const auto age = static_cast<std::size_t>(c.age);
    // The plan's own, from its projection: then dollars, or deflated as the paths are.
    double own = plan.spending[age];
    const double d = plan.deflator[age];
    // 6,000 then dollars with a deflator of 1.5 become 4,000 of today's. Without a finite deflator
    // above zero the figure stays undivided.
    if (todayDollars && std::isfinite(d) && d > 0) own /= d;
    shown.band.push_back(c);
    shown.plan.push_back(std::isfinite(own) ? own : 0.0);
  }
  return shown;
}

// The order matters: null goes before any dereference, and a result that is not computable before
// the figures flag, or it could read as still being run. An empty list means "no retirement year"
// once the figures are known to be there.
std::optional<std::string> SpendingMissingText(const SuccessView* view) {
  if (view == nullptr) return kSpendingWaitText;
  if (view->successAge == 0) return kSpendingNoResultText;  // not computable
  if (!view->spendingFigures) return kSpendingWaitText;      // a refining round, or a run still on its way
  if (view->spending.empty()) return NoRetirementYearText(view->successAge);
  return std::nullopt;
}

// Takes the first round step that is at least a fifth of `top`. For 12,000 a tick must reach
// 2,400; the power is 1,000, 2 x 1,000 falls short and 2,500 is taken, so five ticks reach 12,500.
// Zero, negative or non-finite tops give 1.
double SpendingTick(double top) {
  const double wanted = std::isfinite(top) && top > 0 ? top / 5 : 1.0;
  if (wanted <= 1) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (wanted <= f * power * (1 + 1e-12)) return f * power;
  return 10 * power;
}

ChartScene DrawSpendingByAge(const SuccessView* view, const ChartPlan& plan, const SettingsVars& settings, int W,
                             int H, const TextMeasurer& measure) {
  ChartScene scene;
  scene.width = W;
  scene.height = H;
  scene.background = settings.cBG;
  auto& items = scene.items;
  const auto text = [&](int x, int y, std::string t, ChartFont font, int32_t colour) {
    if (!t.empty()) items.push_back(ChartText{x, y, std::move(t), font, colour, true, 0});
  };
  const bool today = settings.success.TodayDollars == 1;
  const SpendingShown shown = view != nullptr ? SpendingShownOf(*view, plan, today) : SpendingShown{};

  double top = 0;
  // The plan's own spending counts too: it may lie above the 90th percentile, and its line would
  // otherwise be flattened against the top of the plot.
  for (std::size_t i = 0; i < shown.band.size(); ++i) top = std::max({top, shown.band[i].p90, shown.plan[i]});
  const double tick = SpendingTick(top);
  const auto tickText = [&](int n) { return Dollars(n * tick); };

  const TextExtent title = measure(ChartFont::Title, kSpendingByAgeTitle);
  const TextExtent n99 = measure(ChartFont::AxisNumber, "99");
  const int unitRow = n99.height + kLineGap;
  const int top0 = 20 + title.height + kLineGap;
  // Long annotation text may push the plot down no further than this, which leaves five label rows
  // above the axis where the height allows. Being at least kChartTop, it is also a valid upper
  // bound for the clamp below.
  const int lowestTop = std::max(kChartTop, H - kChartBottom - 5 * unitRow);
  const std::vector<std::string> lines = view != nullptr ? view->lines : std::vector<std::string>{};
  const std::vector<AnnotationRow> rows =
      LayoutLines(lines, top0, lowestTop - unitRow - (n99.height + 1) / 2 - kLineGap, std::max(W - 2 * 10, 1), measure);
  // Under the lines, the scale's unit, then the plot with room for half its top label.
  int unitY = top0;
  if (!rows.empty()) unitY = rows.back().y + measure(ChartFont::Label, "Ag").height + kLineGap;
  const int plotTop = std::clamp(unitY + unitRow + (n99.height + 1) / 2 + kLineGap, kChartTop, lowestTop);
  const int axisY = H - kChartBottom;
  // The fifth label has the largest value, so its width sets the room for the labels.
  const int left = PlotLeft(measure(ChartFont::AxisNumber, tickText(5)).width);
  const int right = W - kChartRight;

  items.push_back(ChartRect{left, plotTop, right, axisY, settings.cBG, settings.cBG, 1});
  items.push_back(ChartLine{left, axisY, left, plotTop, settings.cAxisLines, 1});
  items.push_back(ChartLine{left, axisY, right, axisY, settings.cAxisLines, 1});
  text(RoundToInt((W - title.width - left) / 2.0 + left), 20, kSpendingByAgeTitle, ChartFont::Title, settings.cTitle);
  for (const AnnotationRow& row : rows) text(10, row.y, row.text, ChartFont::Label, settings.cTitle);
  text(10, std::min(unitY, plotTop - unitRow), today ? "$ a month, today's dollars" : "$ a month, each year's dollars",
       ChartFont::AxisNumber, settings.cAxisLabels);

  // Whole pixels a tick, as the band's rows are placed.
  const int tickSpacing = std::max(RoundToInt((axisY - plotTop) / 5.0), 1);
  // The labels step by the same whole-pixel spacing as the band and the line; each is centred on
  // its tick by half a number's height. Zero goes unlabelled.
  for (int n = 1; n <= 5; ++n) {
    const std::string label = tickText(n);
    const int y = RoundToInt(axisY - tickSpacing * n - n99.height / 2.0);
    text(left - measure(ChartFont::AxisNumber, label).width - kTickLabelGap, y, label, ChartFont::AxisNumber,
         settings.cAxisLabels);
  }

  // The axes are already drawn, so the sentence stands inside an empty plot. The second test
  // catches a view whose columns were all left out; returning here is what lets front() and back()
  // below count on an entry.
  if (const auto missing = SpendingMissingText(view); missing || shown.band.empty()) {
    const std::string why = missing.value_or(kSpendingNoResultText);
    const TextExtent e = measure(ChartFont::Label, why);
    text(std::max(left + 4, (left + right - e.width) / 2), (plotTop + axisY - e.height) / 2, why, ChartFont::Label,
         settings.cAxisLabels);
    return scene;
  }

  // Relies on the columns being in order of age: the first and last give the whole span.
  const ChartSpan span{shown.band.front().age, shown.band.back().age};
  const ChartSpacing spacing = HorizontalSpacing(W, n99.width, span, left);
  BandFrame frame;
  frame.height = H;
  frame.axisY = axisY;
  frame.plotTop = plotTop;
  frame.plotLeft = left;
  frame.plotRight = right;
  // The band's rows in whole pixels a tick: a tick of 2.5 dollars is drawn
  // as five ticks of 2.5 over the plot's height, so work in tenths of a dollar.
  const double scaleUp = tick < 10 ? 10.0 : 1.0;
  // The frame holds a whole number, so a tick of 2.5 is stored as 25 and the figures are
  // multiplied by ten to match. A tick is at least 1, so this is at least 10 and can be divided
  // by.
  frame.tickValue = static_cast<int32_t>(std::llround(tick * scaleUp));
  frame.tickSpacing = tickSpacing;
  frame.span = span;
  frame.spacing = spacing;
  std::vector<BandColumn> scaled = shown.band;
  for (BandColumn& c : scaled) c.p10 *= scaleUp, c.p25 *= scaleUp, c.p50 *= scaleUp, c.p75 *= scaleUp, c.p90 *= scaleUp;
  for (ChartItem& item : BandItems(frame, scaled)) items.push_back(std::move(item));

  ChartPolyline own{{}, kPlanSpendingLine, kPlanSpendingPen};
  // Held to the plot; a surface too low for one puts its top under the axis.
  const double rowTop = std::min(plotTop, axisY), rowBottom = std::max(plotTop, axisY);
  // Must use the same scaled value and tick as the band. With a tick of 2,500 and 50 pixels a
  // tick, 5,000 lies 100 pixels above the axis; a row that is not finite goes to the bottom.
  const auto rowOf = [&](double v) {
    const double y = axisY - frame.tickSpacing * (v * scaleUp / frame.tickValue);
    return RoundToInt(std::clamp(std::isfinite(y) ? y : rowBottom, rowTop, rowBottom));
  };
  for (std::size_t i = 0; i < shown.band.size(); ++i) {
    const BarEdges e = BarOf(spacing, span, shown.band[i].age);
    own.points.push_back({(e.left + e.right) / 2, rowOf(shown.plan[i])});
  }
  if (own.points.size() == 1) {
    // One year: a line across its column, so that it shows.
    const BarEdges e = BarOf(spacing, span, span.first);
    own.points = {{e.left, own.points[0].y}, {e.right, own.points[0].y}};
  }
  items.emplace_back(std::move(own));

  text(30, H - 40, "Age:", ChartFont::Label, settings.cAxisLabels);
  // Counts labels, not ages: at an interval of 5 from age 65, age 70 is label 1.
  int k = 0;
  for (int age = span.first; age <= span.last; age += spacing.labelInterval, ++k)
    text(LabelLeft(spacing, k), H - 40, FormatPicture(age, "#0"), ChartFont::AxisNumber, settings.cAxisLabels);

  // The legend: a swatch or a stroke before each name.
  int x = left;
  const int y = H - 20;
  const int swatch = std::max(n99.height - 2, 4);
  // Draws one legend entry and moves x past it, so the order of the calls below is the order from
  // left to right.
  const auto entry = [&](const char* name, auto mark) {
    mark(x, y + (n99.height - swatch) / 2);
    x += swatch + 4;
    text(x, y, name, ChartFont::AxisNumber, settings.cAxisLabels);
    x += measure(ChartFont::AxisNumber, name).width + 12;
  };
  const auto box = [&](int32_t fill) {
    // The colour is copied because it is a parameter of the outer lambda, gone by the time entry
    // calls the mark; the other captures outlive the call.
    return [&, fill](int bx, int by) { items.push_back(ChartRect{bx, by, bx + swatch, by + swatch, fill, fill, 1}); };
  };
  const auto stroke = [&](int32_t colour, int pen) {
    return [&, colour, pen](int sx, int sy) {
      items.push_back(ChartLine{sx, sy + swatch / 2, sx + swatch, sy + swatch / 2, colour, pen});
    };
  };
  entry(kSpendingLegendBand, box(kBandOuter));
  entry(kSpendingLegendInner, box(kBandInner));
  entry(kSpendingLegendMedian, stroke(kBandMedian, kBandMedianPen));
  entry(kSpendingLegendPlan, stroke(kPlanSpendingLine, kPlanSpendingPen));
  return scene;
}

// Gives the reasons the chart gives when there is no band, so the two agree.
std::string SpendingDescriptionText(const SuccessView* view, const ChartPlan& plan, bool todayDollars) {
  if (const auto missing = SpendingMissingText(view)) return *missing;
  const SpendingShown shown = SpendingShownOf(*view, plan, todayDollars);
  if (shown.band.empty()) return kSpendingNoResultText;
  std::string text = std::string(kSpendingByAgeTitle) + ", a month in " +
                     (todayDollars ? "today's dollars" : "each year's dollars") + ": ";
  const auto at = [&](std::size_t i) {
    const BandColumn& c = shown.band[i];
    return "at " + std::to_string(c.age) + " median " + Dollars(c.p50) + ", 10th to 90th percentile " +
           Dollars(c.p10) + " to " + Dollars(c.p90) + ", your plan " + Dollars(shown.plan[i]);
  };
  text += at(0);
  // With a single age the first and last are the same, and it is said once.
  if (shown.band.size() > 1) text += "; " + at(shown.band.size() - 1);
  text += ". The band is the 10th to 90th percentile, darker the 25th to 75th; the blue line the median, the red "
          "line your plan's own spending.";
  return text;
}

}  // namespace fundscape
