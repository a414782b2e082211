// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_by_age.h"

#include <algorithm>

#include "chart/chart_annotation.h"
#include "chart/chart_scale.h"
#include "model/number_text.h"

namespace fundscape {

// Builds a complete scene from a view's survival list: the solvent share as a line against the
// left scale and the failures as bars against the right one. The layout runs from the top down,
// with the title and the text rows fixing where the plot may begin. Both scales put their five
// labels at the same heights. Without survival ages the scene ends after the frame, the texts and
// the left scale.
ChartScene DrawSuccessByAge(const SuccessView& view, const SettingsVars& settings, int W, int H,
                            const TextMeasurer& measure) {
  ChartScene scene;
  scene.width = W;
  scene.height = H;
  scene.background = settings.cBG;
  auto& items = scene.items;
  const auto text = [&](int x, int y, std::string t, ChartFont font, int32_t colour) {
    if (!t.empty()) items.push_back(ChartText{x, y, std::move(t), font, colour, true, 0});
  };

  const TextExtent title = measure(ChartFont::Title, kSuccessByAgeTitle);
  const TextExtent n99 = measure(ChartFont::AxisNumber, "99");
  int top = 20 + title.height + kLineGap;
  // The success line and what it assumes, in rows of their own as on the other view.
  const int lowestTop = std::max(kChartTop, H - kChartBottom - 5 * (n99.height + kLineGap));
  const std::vector<AnnotationRow> rows =
      LayoutLines(view.lines, top, lowestTop - (n99.height + 1) / 2 - kLineGap, std::max(W - 2 * 10, 1), measure);
  int plotTop = kChartTop;
  // Half a number's height is added under the last text row because the topmost scale label is
  // centred on the plot's top edge and reaches above it.
  if (!rows.empty())
    plotTop = std::clamp(rows.back().y + measure(ChartFont::Label, "Ag").height + (n99.height + 1) / 2 + kLineGap,
                         kChartTop, lowestTop);
  const int axisY = H - kChartBottom;
  const int left = PlotLeft(measure(ChartFont::AxisNumber, "100%").width);
  const int right = W - kChartRight;

  items.push_back(ChartRect{left, plotTop, right, axisY, settings.cBG, settings.cBG, 1});
  items.push_back(ChartLine{left, axisY, left, plotTop, settings.cAxisLines, 1});
  items.push_back(ChartLine{left, axisY, right, axisY, settings.cAxisLines, 1});
  items.push_back(ChartLine{right, axisY, right, plotTop, settings.cAxisLines, 1});
  text(RoundToInt((W - title.width - left) / 2.0 + left), 20, kSuccessByAgeTitle, ChartFont::Title, settings.cTitle);
  for (const AnnotationRow& row : rows) text(10, row.y, row.text, ChartFont::Label, settings.cTitle);

  // At least 1, so a surface too low for a plot gives no zero or negative height.
  const double plotHeight = std::max(axisY - plotTop, 1);
  // Left: the share solvent, 0 to 100 %.
  for (int n = 1; n <= 5; ++n) {
    const std::string label = std::to_string(20 * n) + "%";
    // A text is placed by its top, so half its height is taken off to centre it on its level; n =
    // 5 falls on the plot's top.
    const int y = RoundToInt(axisY - plotHeight * n / 5 - n99.height / 2.0);
    text(left - measure(ChartFont::AxisNumber, label).width - kTickLabelGap, y, label, ChartFont::AxisNumber,
         settings.cAxisLabels);
  }
  if (view.survival.empty()) return scene;

  // Right: failures, on a scale of whole steps.
  int most = 0;
  for (const auto& a : view.survival) most = std::max(most, a.failures);
  // Rounds up so that five steps cover the largest count: 12 failures give (12 + 4) / 5 = 3 and a
  // scale to 15. Up to 5 failures the step is 1.
  const int step = most <= 5 ? 1 : (most + 4) / 5;
  const int countTop = std::max(5 * step, 1);
  for (int n = 1; n <= 5; ++n) {
    const int y = RoundToInt(axisY - plotHeight * n / 5 - n99.height / 2.0);
    text(right + kTickLabelGap, y, FormatPicture(n * step, "##,###,##0"), ChartFont::AxisNumber, kFailureBars);
  }

  // The list must run in increasing age, as its ends are taken for the span.
  const ChartSpan span{view.survival.front().age, view.survival.back().age};
  const ChartSpacing spacing = HorizontalSpacing(W, n99.width, span, left);
  ChartPolyline solvent{{}, kSolventLine, 2};
  for (const auto& a : view.survival) {
    const BarEdges e = BarOf(spacing, span, a.age);
    if (a.failures > 0) {
      // With a scale to 15 and a plot 300 rows high, 6 failures make a bar of 120 rows.
      const int barTop = RoundToInt(axisY - plotHeight * a.failures / countTop);
      // A bar starts at least one row above the axis, so a single failure on a large scale still
      // shows.
      items.push_back(ChartRect{e.left, std::min(barTop, axisY - 1), e.right, axisY, kFailureBars, kFailureBars, 1});
    }
    // The line gets a point at every age, also where no path fails and no bar is drawn.
    solvent.points.push_back({(e.left + e.right) / 2, RoundToInt(axisY - plotHeight * std::clamp(a.solvent, 0.0, 1.0))});
  }
  items.emplace_back(std::move(solvent));

  text(30, H - 40, "Age:", ChartFont::Label, settings.cAxisLabels);
  int k = 0;
  // k counts labels, not ages, since LabelLeft places them by their number. The interval must be
  // positive for the loop to end.
  for (int age = span.first; age <= span.last; age += spacing.labelInterval, ++k)
    text(LabelLeft(spacing, k), H - 40, FormatPicture(age, "#0"), ChartFont::AxisNumber, settings.cAxisLabels);
  text(left, H - 20, "line: paths still solvent; bars: paths failing at that age", ChartFont::AxisNumber,
       settings.cAxisLabels);
  return scene;
}

}  // namespace fundscape
