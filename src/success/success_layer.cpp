// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_layer.h"

#include <algorithm>

#include "chart/chart_draw.h"
#include "success/success_by_age.h"
#include "success/success_spending.h"
#include "model/number_text.h"

namespace fundscape {
namespace {

// Connects the success rate to the chart as two layers of callbacks, the band behind the bars and
// the mark of a cut in front of them. Each callback asks `current` again for the view, so a new
// result shows at the next drawing and a null one is handled every time. The view's columns are in
// today's dollars; scaling, drawing and clipping each convert them through this one function,
// which keeps the three in agreement.
std::vector<BandColumn> Shown(const std::vector<BandColumn>& today, const ChartPlan& plan,
                              const SettingsVars& settings) {
  return InBarsDollars(today, plan.deflator, settings.success.TodayDollars == 1);
}

}  // namespace

BandFrame BandFrameOf(const ChartFrame& f) {
  BandFrame b;
  b.height = f.height;
  b.axisY = f.axisY;
  b.plotTop = f.plotTop;
  b.plotLeft = f.plotLeft;
  b.plotRight = f.plotRight;
  b.tickValue = f.tickValue;
  b.tickSpacing = f.tickSpacing;
  b.span = f.span;
  b.spacing = f.spacing;
  return b;
}

std::string BandClipText(double highest) {
  return "90th percentile up to $" + FormatPicture(highest, "##,###,###,###,##0");
}

// The callbacks hold their own copies of `current` and `measure`, so they may outlive this call.
// The view pointer is fetched anew and not kept from one callback to the next.
ChartLayers SuccessLayers(std::function<const SuccessView*()> current, TextMeasurer measure) {
  ChartLayer band;
  band.place = LayerPlace::BehindBars;
  band.spread = [current](const ChartPlan& plan, const SettingsVars& settings, const ChartSpan& span) {
    const SuccessView* view = current();
    if (view == nullptr || view->scaleBand.empty()) return LayerRange{};
    // The scale is taken from scaleBand, not from the drawn band: Refined holds scaleBand still
    // while partial results of one run follow each other.
    const BandRange r = BandRangeOver(Shown(view->scaleBand, plan, settings), span);
    return LayerRange{r.middle, r.top};
  };
  band.spanLast = [current](const ChartPlan&) {
    const SuccessView* view = current();
    // Without a band the success age is given as 0, even when the view has lines to show.
    return view != nullptr && !view->band.empty() ? view->successAge : 0;
  };
  band.replacement = [current](const ChartPlan& plan, const SettingsVars& settings, int width, int height,
                                const TextMeasurer& measureText) -> std::optional<ChartScene> {
    const SuccessView* view = current();
    // Spending shows its frame while its figures are on their way, which
    // takes longer than the net worth's.
    if (ShowsSpending(settings.success)) return DrawSpendingByAge(view, plan, settings, width, height, measureText);
    // An empty optional means no replacement scene for this drawing.
    if (view == nullptr || settings.success.ByAge != 1) return std::nullopt;
    return DrawSuccessByAge(*view, settings, width, height, measureText);
  };
  band.lines = [current] {
    const SuccessView* view = current();
    return view != nullptr ? view->lines : std::vector<std::string>{};
  };
  band.draw = [current](const ChartFrame& frame, std::vector<ChartItem>& items) {
    const SuccessView* view = current();
    if (view == nullptr || view->band.empty()) return;
    // The converted columns live until BandItems has returned, and the items hold points of their
    // own, so moving them out one by one is sound.
    for (ChartItem& item : BandItems(BandFrameOf(frame), Shown(view->band, frame.plan, frame.settings)))
      items.push_back(std::move(item));
    const int age = view->successAge;
    // The marker is drawn just when the success age lies on the chart; a bar position outside the
    // span would fall off the plot.
    if (!frame.span.empty() && age >= frame.span.first && age <= frame.span.last) {
      const BarEdges e = frame.Bar(age);
      const int x = (e.left + e.right) / 2;
      items.push_back(ChartLine{x, frame.plotTop, x, frame.axisY, kSuccessAgeMarker, 1});
    }
  };

  // The mark of a cut band stands in front of the bars, so it is never hidden.
  ChartLayer mark;
  mark.place = LayerPlace::InFrontOfBars;
  mark.draw = [current, measure](const ChartFrame& frame, std::vector<ChartItem>& items) {
    const SuccessView* view = current();
    if (view == nullptr || view->band.empty()) return;
    const BandFrame bf = BandFrameOf(frame);
    // Converted and clipped afresh from the same view, because the two layers share no results
    // with each other.
    const BandClip clip = BandClipOf(bf, Shown(view->band, frame.plan, frame.settings));
    // A last age below the first is how BandClipOf says that nothing is cut.
    if (clip.lastAge < clip.firstAge) return;
    const int left = frame.Bar(clip.firstAge).left;
    const int right = frame.Bar(clip.lastAge).right;
    // The line is at least one pixel long, even if the bars' edges coincide.
    items.push_back(ChartLine{left, frame.plotTop, std::max(right, left + 1), frame.plotTop, kBandMedian, 3});
    std::string text = BandClipText(clip.highest);
    // The text ends at the cut's right end, held 4 pixels inside the plot. With right 500,
    // plotRight 480 and a width of 120 it starts at 476 - 120 = 356. Text too wide for that starts
    // 4 pixels from the plot's left. Without a measurer the width counts as 0.
    const int width = measure ? measure(ChartFont::AxisNumber, text).width : 0;
    // Under the cut's right end, inside the plot.
    const int x = std::max(frame.plotLeft + 4, std::min(right, frame.plotRight - 4) - width);
    // Between the pie's two texts when the pie shows: its first text stands at the plot's top.
    const bool pie = frame.settings.ShowPie == 1 && frame.plan.pieAllowed;
    const int y = frame.plotTop + (pie ? kClipMarkBelowPieText : 3);
    items.push_back(ChartText{x, y, std::move(text), ChartFont::AxisNumber, kBandMedian, false, frame.settings.cBG});
  };
  return {std::move(band), std::move(mark)};
}

}  // namespace fundscape
