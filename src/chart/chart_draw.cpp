// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "chart/chart_annotation.h"
#include "model/number_text.h"

namespace fundscape {

namespace {

// Turns a plan and the settings into a list of drawing primitives, without painting anything
// itself. DrawChart picks the basic or advanced plan and lets a layer replace the whole view;
// otherwise BuildChart composes the scene. It measures before it draws: the layers' text rows fix
// the top of the plot, the scale fixes the tick labels, and the widest label fixes the vertical
// axis. Items are then appended in painting order, so moving a step changes what covers what.
constexpr char kMoney[] = "##,###,##0";
constexpr char kWhole[] = "#0";

// Far enough outside any surface to be clipped, near enough that no painter overflows.
int ClampCoordinate(int v, int height) { return std::clamp(v, -height - 1, 2 * height + 1); }

// The calendar year's last two digits, as the right two characters of its decimal text.
std::string LastTwoDigits(int64_t year) {
  // 2051 gives "51" and 2105 gives "05"; taking characters rather than a remainder keeps the
  // leading zero.
  const std::string text = std::to_string(year);
  return text.size() <= 2 ? text : text.substr(text.size() - 2);
}

// Appends primitives to a scene it only refers to, so the scene must outlive the builder.
class SceneBuilder {
 public:
  explicit SceneBuilder(ChartScene& scene) : scene_(scene) {}

  void Rect(int x1, int y1, int x2, int y2, int32_t outline, int32_t fill, int pen) {
    // The corners are sorted, so callers may pass them in either order. A bar for a negative
    // amount ends below the axis and relies on this.
    scene_.items.push_back(ChartRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                     std::max(y1, y2), outline, fill, pen});
  }
  void Line(int x1, int y1, int x2, int y2, int32_t colour) {
    scene_.items.push_back(ChartLine{x1, y1, x2, y2, colour, 1});
  }
  void Text(int x, int y, std::string text, ChartFont font, int32_t colour, bool transparent,
            int32_t background = 0) {
    if (text.empty()) return;
    scene_.items.push_back(ChartText{x, y, std::move(text), font, colour, transparent, background});
  }
  void Pie(int dx, int dy, double start, double span, int32_t outline, int32_t fill, int pen) {
    // Written as a negation so that a NaN span is dropped along with zero and negative ones.
    if (!(span > 0)) return;
    // The circle's box is 60 pixels square; dx and dy shift it along with the plot.
    scene_.items.push_back(ChartPie{85 + dx, 50 + dy, 145 + dx, 110 + dy, start, span, outline, fill, pen});
  }

 private:
  ChartScene& scene_;
};

}  // namespace

int AnnotationValueX(int place, int labelWidth, int gap) {
  // With place 136, left edge 10 and gap 0, a label 120 wide leaves the value at 136, while one
  // 140 wide pushes it to 150.
  return std::max(place, kAnnotationLeft + labelWidth + gap);
}

std::string ChartAmountText(double dollars) {
  // The limit goes by magnitude, so large negative amounts also take the short form: 2.5e15
  // becomes "2.50E+15". Amounts that are not finite go to FormatPicture.
  if (!std::isfinite(dollars) || std::fabs(dollars) < 1e15) return FormatPicture(dollars, kMoney);
  char text[32];
  std::snprintf(text, sizeof text, "%.2E", dollars);
  return text;
}

int ChartFrame::Y(double dollars) const {
  // With the axis at row 400, 50 pixels per tick and 10000 dollars per tick, 25000 lands on row
  // 275. Rows grow downward, so negative amounts fall below the axis.
  return ClampCoordinate(RoundToInt(axisY - tickSpacing * (dollars / tickValue)), height);
}

double ChartFrame::ExactY(double dollars) const { return axisY - tickSpacing * (dollars / tickValue); }

LayerRange LayersSpread(const ChartLayers& layers, const ChartPlan& plan, const SettingsVars& settings,
                        const ChartSpan& span) {
  // Middle and top are maximised separately and may come from different layers. Starting from zero
  // leaves negative values out, and the finite tests skip NaN and infinity.
  LayerRange range;
  for (const ChartLayer& layer : layers) {
    if (!layer.spread) continue;
    const LayerRange r = layer.spread(plan, settings, span);
    if (std::isfinite(r.middle) && r.middle > range.middle) range.middle = r.middle;
    if (std::isfinite(r.top) && r.top > range.top) range.top = r.top;
  }
  return range;
}

ChartSpan LayersSpan(const ChartLayers& layers, const ChartPlan& plan, const SettingsVars& settings,
                     ChartSpan span) {
  // An empty span stays empty, whatever figures the layers have.
  if (span.empty() || (settings.GraphContent != 2 && settings.GraphContent != 3)) return span;
  for (const ChartLayer& layer : layers) {
    if (!layer.spanLast) continue;
    // Capped at kLastAge because the ages of the span index the plan's yearly values. The span is
    // only ever lengthened here.
    const int last = std::min(layer.spanLast(plan), kLastAge);
    if (last > span.last) span.last = last;
  }
  return span;
}

double LayersScaleMaximum(const ChartLayers& layers, const ChartPlan& plan) {
  double top = 0;
  for (const ChartLayer& layer : layers) {
    if (!layer.scaleMaximum) continue;
    const double value = layer.scaleMaximum(plan);
    if (std::isfinite(value) && value > top) top = value;
  }
  return top;
}

ChartScene BuildChart(const ChartPlan& plan, const SettingsVars& settings, int currentYear,
                      int width, int height, const TextMeasurer& measure, const ChartLayers& layers) {
  const int W = width;
  const int H = height;
  ChartScene scene;
  scene.width = W;
  scene.height = H;
  scene.background = settings.cBG;
  // Room for a bar, an age label and a label below it for each age, plus the fixed items.
  scene.items.reserve(3 * (kLastAge + 1) + 40);
  SceneBuilder draw(scene);
  const int axisY = H - kChartBottom;

  // The layers' lines go under the title and the annotation rows; the plot
  // starts below them, its top tick label clear of the last row.
  const TextExtent title = measure(ChartFont::Title, plan.title);
  // Its height centres the tick labels and its width goes into the spacing of the age labels.
  const TextExtent n99 = measure(ChartFont::AxisNumber, "99");
  std::vector<std::string> layerLines;
  for (const ChartLayer& layer : layers)
    if (layer.lines)
      for (std::string& line : layer.lines()) layerLines.push_back(std::move(line));
  int plotTop = kChartTop;
  std::vector<AnnotationRow> layerRows;
  if (!layerLines.empty()) {
    const int labelHeight = measure(ChartFont::Label, kZeroYearLabel).height;
    // The title is drawn at row 20 and the second annotation row at 15, so the layers' rows start
    // below whichever reaches lower.
    int rowsTop = plan.title.empty() ? 0 : 20 + title.height;
    if (settings.ShowAnnotation == 1) rowsTop = std::max(rowsTop, 15 + labelHeight);
    rowsTop += kLineGap;
    // The plot keeps room for its five tick labels, whatever the lines ask.
    const int lowestTop = std::max(kChartTop, axisY - 5 * (n99.height + kLineGap));
    // The top tick label is centred on its tick and reaches half its height above the plot, so
    // that half, rounded up, stays free, along with a gap.
    const int rowsBottom = lowestTop - (n99.height + 1) / 2 - kLineGap;
    layerRows = LayoutLines(layerLines, rowsTop, rowsBottom, std::max(W - 2 * kAnnotationLeft, 1), measure);
    if (!layerRows.empty())
      plotTop = std::clamp(layerRows.back().y + labelHeight + (n99.height + 1) / 2 + kLineGap, kChartTop, lowestTop);
  }

  // The bars' dollars: today's when asked for beside the success rate, then-year dollars otherwise.
  const ChartPlan shown = settings.success.Show == 1 && settings.success.TodayDollars == 1 ? InTodayDollars(plan) : plan;
  // From here on, "shown" supplies the bars, the span and the scale, while "plan" still supplies
  // the title, annotation, draw percentages and pie. In today's dollars the two differ, so they
  // are not interchangeable.
  const ChartSpan span = LayersSpan(layers, shown, settings, SpanOfAges(shown, settings));

  // The tick labels are measured first: the widest one places the vertical axis.
  int32_t scaleTop = ScaleTop(shown, settings, LayersScaleMaximum(layers, shown));
  // A fixed scale ignores the layers' spread. Otherwise the spread may adjust the top, which has
  // to happen before the tick value is derived from it.
  if (settings.UseFixedScale != 1) {
    const LayerRange spread = LayersSpread(layers, shown, settings, span);
    if (spread.top > 0) scaleTop = ReadableScaleTop(scaleTop, spread.middle, spread.top);
  }
  const int32_t tickValue = TickValue(scaleTop);
  const int32_t tickSpacing = TickSpacing(H, plotTop);
  struct TickLabel {
    std::string text;
    int width = 0;
  };
  std::array<TickLabel, 5> ticks;
  int widest = 0;
  for (int n = 1; n <= 5; ++n) {
    TickLabel& tick = ticks[static_cast<std::size_t>(n - 1)];
    // Multiplied as a double, since five times a large 32-bit tick value could overflow.
    tick.text = FormatPicture(static_cast<double>(n) * tickValue, kMoney);
    tick.width = measure(ChartFont::AxisNumber, tick.text).width;
    widest = std::max(widest, tick.width);
  }
  // Everything placed against the vertical axis depends on L, so the labels had to be formatted
  // and measured before any drawing.
  const int L = PlotLeft(widest);
  // Plot area and axes.
  draw.Rect(L, axisY, W - kChartRight, plotTop, settings.cBG, settings.cBG, 1);
  // The axes follow the background rectangle, which would otherwise paint over them.
  draw.Line(L, axisY, L, plotTop, settings.cAxisLines);
  draw.Line(L, axisY, W - kChartRight, axisY, settings.cAxisLines);

  // Title, centred over the part right of the vertical axis, on an opaque background.
  draw.Text(RoundToInt((W - title.width - L) / 2.0 + L), 20, plan.title, ChartFont::Title,
            settings.cTitle, false, settings.cBG);

  // Ticks.
  for (int n = 1; n <= 5; ++n) {
    TickLabel& tick = ticks[static_cast<std::size_t>(n - 1)];
    // Moved up by half the text height, so that the label's middle sits on the tick.
    const int y = RoundToInt(axisY - static_cast<double>(n) * tickSpacing - n99.height / 2.0);
    draw.Text(L - 2, y, "-", ChartFont::AxisNumber, settings.cAxisLabels, true);
    // Right-aligned: the text starts its own width plus the gap to the left of the axis. It is
    // moved out, so ticks holds no usable text afterwards.
    draw.Text(L - tick.width - kTickLabelGap, y, std::move(tick.text), ChartFont::AxisNumber,
              settings.cAxisLabels, true);
  }

  // The rows under the axis.
  const ChartSpacing spacing = HorizontalSpacing(W, n99.width, span, L);
  draw.Text(30, H - 40, "Age:", ChartFont::Label, settings.cAxisLabels, true);
  if (settings.ShowYear == 1)
    draw.Text(30, H - 20, "Year:", ChartFont::Label, settings.cAxisLabels, true);
  if (!span.empty()) {
    int k = 0;
    // k counts labels, not ages: from age 30 with an interval of 5, k = 1 stands for age 35. The
    // loop needs an interval of at least 1 to end.
    for (int age = span.first; age <= span.last; age += spacing.labelInterval, ++k) {
      const int x = LabelLeft(spacing, k);
      draw.Text(x, H - 40, FormatPicture(age, kWhole), ChartFont::AxisNumber,
                settings.cAxisLabels, true);
      if (settings.ShowYear == 1) {
        // With the current year 2026 and age 40 now, age 65 falls in 2051 and prints "51". The sum
        // is made in 64 bits.
        draw.Text(x, H - 20, LastTwoDigits(int64_t{currentYear} + age - plan.AgeNow),
                  ChartFont::AxisNumber, settings.cAxisLabels, true);
      } else if (settings.ShowExpenseP == 1 && age >= plan.RetAge && plan.DrawPct[age] > -100) {
        // Years and draw percentages share this row, and years win when both are on. The
        // percentage is printed without its sign.
        draw.Text(x, H - 20, FormatPicture(std::fabs(plan.DrawPct[age]), kWhole),
                  ChartFont::AxisNumber, settings.cAxisLabels, true);
      }
    }
  }

  // The frame holds references to "shown" and the settings, so a layer must not keep it after its
  // draw call.
  const ChartFrame frame{shown, settings,  W,           H,    L,      W - kChartRight, plotTop,
                         axisY, tickValue, tickSpacing, span, spacing};
  auto drawLayers = [&](LayerPlace place) {
    for (const ChartLayer& layer : layers)
      if (layer.place == place && layer.draw) layer.draw(frame, scene.items);
  };

  // Bars against the tick labels, between the layers behind and in front.
  drawLayers(LayerPlace::BehindBars);
  if (!span.empty()) {
    for (int age = span.first; age <= span.last; ++age) {
      const BarEdges e = frame.Bar(age);
      // A fitted scale stops at 32 bits: a plan past it keeps its bars inside the plot.
      int top = frame.Y(shown.EndNW[age]);
      // Smaller rows are higher up, so max stops the bar at the plot's top edge. Under a fixed
      // scale a bar may rise past it, up to the clamp in Y.
      if (settings.UseFixedScale != 1) top = std::max(top, plotTop);
      draw.Rect(e.left, axisY, e.right, top, kBlack,
                age < plan.RetAge ? settings.cPreBars : settings.cPostBars, 1);
    }
  }
  drawLayers(LayerPlace::InFrontOfBars);

  // Annotation.
  int32_t textColour = settings.cAxisLabels;
  if (settings.ShowAnnotation == 1) {
    textColour = settings.cTitle;
    // Clamped because it indexes StartNW, and a retirement age outside the table would read beyond
    // it.
    const int retRow = std::clamp(plan.RetAge, 0, kLastAge);
    // The amount follows the "$" directly; the age keeps a blank's room from its colon.
    const int nwLabel = measure(ChartFont::Label, kRetirementLabel).width;
    const int zeroLabel = measure(ChartFont::Label, kZeroYearLabel).width;
    const int blank = measure(ChartFont::Label, " ").width;
    draw.Text(kAnnotationLeft, 0, kRetirementLabel, ChartFont::Label, textColour, true);
    draw.Text(AnnotationValueX(kRetirementValueX, nwLabel, 0), 0,
              ChartAmountText(plan.StartNW[retRow]), ChartFont::Label, textColour, true);
    draw.Text(kAnnotationLeft, 15, kZeroYearLabel, ChartFont::Label, textColour, true);
    draw.Text(AnnotationValueX(kZeroYearValueX, zeroLabel, blank), 15,
              plan.ZeroYear < kNoZeroYear ? FormatPicture(plan.ZeroYear, kWhole) : "> 100",
              ChartFont::Label, textColour, true);
  }
  for (AnnotationRow& row : layerRows)
    draw.Text(kAnnotationLeft, row.y, std::move(row.text), ChartFont::Label, settings.cTitle, true);

  // Principal and interest pie; 6.28 stands for a full turn, as the chart always had it.
  const double P = plan.Principal;
  const double I = plan.Interest;
  // The sum is the divisor below, so zero, NaN and infinite totals draw no pie.
  if (settings.ShowPie == 1 && plan.pieAllowed && std::isfinite(P + I) && P + I != 0) {
    constexpr double kTurn = 2 * std::numbers::pi;
    // Principal 75 and interest 25 give 4.71 radians, leaving about 1.57 for interest. With
    // interest of -20 beside 120, the share exceeds a turn and is clamped; the other slice then
    // has span 0 and is skipped.
    const double a = std::clamp(P * 6.28 / (P + I), 0.0, kTurn);
    // The pie and its texts keep their place against the vertical axis.
    const int dx = L - kChartLeft;
    const int dy = plotTop - kChartTop;
    // The interest slice goes first, so the principal's wider white outline lies over the shared
    // edges.
    draw.Pie(dx, dy, a, kTurn - a, kRed, kRed, 1);
    draw.Pie(dx, dy, 0, a, kWhite, kBlue, 2);
    draw.Text(145 + dx, 50 + dy, "Principal: $" + ChartAmountText(P), ChartFont::Label,
              textColour, true);
    draw.Text(145 + dx, 90 + dy, "Interest: $" + ChartAmountText(I), ChartFont::Label,
              textColour, true);
  }
  return scene;
}

ChartScene DrawBasicChart(const ChartInputs& in, int width, int height, const TextMeasurer& measure,
                          const ChartLayers& layers) {
  // Goes straight to BuildChart, so a layer's replacement view is not consulted, whatever
  // "BasicCalc" says.
  return BuildChart(BasicChartPlan(in.B, in.settings), in.settings, in.currentYear, width, height, measure,
                    layers);
}

ChartScene DrawAdvancedChart(const ChartInputs& in, int width, int height, const TextMeasurer& measure,
                             const ChartLayers& layers) {
  return BuildChart(AdvancedChartPlan(in.A, in.settings), in.settings, in.currentYear, width, height,
                    measure, layers);
}

ChartScene DrawChart(const ChartInputs& in, int width, int height, const TextMeasurer& measure,
                     const ChartLayers& layers) {
  const ChartPlan plan =
      in.settings.BasicCalc == 1 ? BasicChartPlan(in.B, in.settings) : AdvancedChartPlan(in.A, in.settings);
  // The first layer to return a scene wins and later ones are not asked. Replacements get the plan
  // as it stands, since the change to today's dollars happens inside BuildChart.
  for (const ChartLayer& layer : layers)
    if (layer.replacement)
      if (std::optional<ChartScene> scene = layer.replacement(plan, in.settings, width, height, measure))
        return *scene;
  return BuildChart(plan, in.settings, in.currentYear, width, height, measure, layers);
}

}  // namespace fundscape
