// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/number_text.h"

namespace fundscape {

namespace {

// Turns a plan record into the numbers a chart is drawn from. BasicChartPlan and AdvancedChartPlan
// copy either record into one ChartPlan, so everything after them works the same for both.
// ScaleTop, ReadableScaleTop and TickValue settle the vertical scale, while SpanOfAges chooses the
// ages, with AutoYear finding the last one when asked to. HorizontalSpacing divides the width
// among those ages, and BarOf and LabelLeft turn its result into pixels. Nothing is kept between
// calls, so a caller must pass the same span and spacing to each step.
template <typename Record>
void CopyYears(const Record& r, ChartPlan& plan) {
  for (int age = 0; age <= kLastAge; ++age) {
    plan.StartNW[age] = r.Years[age].StartNW;
    plan.EndNW[age] = r.Years[age].EndNW;
    plan.DrawPct[age] = r.Years[age].DrawPct;
  }
}

}  // namespace

int32_t RoundUp(int32_t value) {
  if (value <= 1000) return 1000;
  // 1000 .. 1000000 go in steps of one tenth of the next power of ten.
  for (int64_t decade = 1000; decade < 1000000; decade *= 10) {
    if (value <= decade * 10) {
      // Integer division after adding decade - 1 rounds up: 12345 has decade 10000, (12345 + 9999)
      // / 10000 is 2, so the result is 20000.
      const int64_t steps = (value + decade - 1) / decade;
      return static_cast<int32_t>(steps * decade);
    }
  }
  // From 1000000 on: 2, 3, 4, 5 and 10 times each power of ten.
  static constexpr int64_t kFactors[] = {2, 3, 4, 5, 10};
  for (int64_t power = 1000000;; power *= 10) {
    for (int64_t f : kFactors) {
      const int64_t step = f * power;
      // The 64-bit step can pass the 32-bit limit without wrapping. 2000000000 is the last step
      // that fits, so this return also ends the loop.
      if (step > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
      if (value <= step) return static_cast<int32_t>(step);
    }
  }
}

ChartPlan BasicChartPlan(const BasicPlanRecord& B, const SettingsVars& settings) {
  ChartPlan plan;
  plan.title = settings.TitleB;
  plan.AgeNow = B.AgeNow;
  plan.RetAge = B.RetAge;
  plan.CurrentNW = B.CurrentNW;
  plan.ZeroYear = B.ZeroYear;
  plan.Principal = B.Principal;
  plan.Interest = B.Interest;
  plan.pieAllowed = B.UseFixedNW == 0;
  plan.autoFrom = B.RetAge;
  CopyYears(B, plan);
  for (int age = 0; age <= kLastAge; ++age) plan.spending[age] = B.Years[age].TotalExp / 12;
  // As the projection deflates a path: the inflation of every year after the first.
  const int first = std::clamp(B.UseFixedNW == 1 ? B.RetAge : B.AgeNow, 0, kLastAge);
  double deflator = 1;
  for (int age = 0; age <= kLastAge; ++age) {
    // Compounds year by year: 3 and then 2 percent after the first age give 1.03 and 1.0506. Ages
    // up to the first keep 1.
    if (age > first) deflator *= 1.0 + B.Years[age].InfPct / 100.0;
    plan.deflator[age] = deflator;
  }
  return plan;
}

ChartPlan AdvancedChartPlan(const AdvancedPlanRecord& A, const SettingsVars& settings) {
  ChartPlan plan;
  plan.title = settings.TitleA;
  plan.AgeNow = A.AgeNow;
  plan.RetAge = A.RetAge;
  plan.CurrentNW = A.CurrentNW;
  plan.ZeroYear = A.ZeroYear;
  plan.Principal = A.Principal;
  plan.Interest = A.Interest;
  plan.pieAllowed = true;
  plan.autoFrom = A.AgeNow;
  CopyYears(A, plan);
  for (int age = 0; age <= kLastAge; ++age) plan.spending[age] = A.Years[age].tmExp + A.Years[age].tmAlt;
  const int first = std::clamp(A.AgeNow, 0, kLastAge);
  // InfFactor is used as it stands, not multiplied up as in the Basic Plan.
  for (int age = 0; age <= kLastAge; ++age) plan.deflator[age] = age > first ? A.Years[age].InfFactor : 1.0;
  return plan;
}

int32_t AutoYear(const ChartPlan& plan, const SettingsVars& settings) {
  // Only an exact 0 ends the search; a negative net worth does not. A start past kLastAge skips
  // the loop and gives LastYear.
  for (int age = std::max(plan.autoFrom, 0); age <= kLastAge; ++age)
    if (plan.EndNW[age] == 0.0) return age;
  return settings.LastYear;
}

int32_t AutoYear(const BasicPlanRecord& B, const SettingsVars& settings) {
  return AutoYear(BasicChartPlan(B, settings), settings);
}

int32_t AutoYear(const AdvancedPlanRecord& A, const SettingsVars& settings) {
  return AutoYear(AdvancedChartPlan(A, settings), settings);
}

int32_t ScaleTop(const ChartPlan& plan, const SettingsVars& settings, double layersMaximum) {
  if (settings.UseFixedScale == 1) return settings.FixedScale;
  int32_t top = RoundToInt(plan.CurrentNW);
  // Years before AgeNow do not count. The running top comes first in std::max, so a NaN net worth
  // loses the comparison and is passed over.
  for (int age = std::max(plan.AgeNow, 0); age <= kLastAge; ++age)
    top = RoundToInt(std::max(static_cast<double>(top), plan.EndNW[age]));
  // With the default of 0 this lifts a negative top to 0.
  if (layersMaximum > top) top = RoundToInt(layersMaximum);
  return top;
}

ChartPlan InTodayDollars(ChartPlan plan) {
  for (int age = 0; age <= kLastAge; ++age) {
    const double d = plan.deflator[age];
    // A zero, negative or non-finite deflator leaves the year as it was. Dividing keeps a zero net
    // worth at exactly 0, so AutoYear still finds it.
    if (std::isfinite(d) && d > 0) {
      plan.EndNW[age] /= d;
    }
  }
  return plan;
}

int32_t ReadableScaleTop(int32_t barsTop, double spreadMiddle, double spreadTop) {
  const auto finite = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
  const double middle = finite(spreadMiddle);
  const double top = finite(spreadTop);
  // Handled first, because a cap taken from bars of nothing would be 0 or less.
  if (barsTop <= 0) return RoundToInt(middle > 0 ? middle : top);
  const double cap = kSpreadScaleCap * barsTop;
  // Bars up to 100000 have a cap of 300000: a middle of 250000 is taken whole, one of 400000 is
  // cut to 300000. An unusable top is replaced by the middle and so has no effect.
  const double wanted = std::min({middle, top > 0 ? top : middle, cap});
  return std::max(barsTop, RoundToInt(wanted));
}

// Aims at five ticks: a top of 1200000 gives 240000, rounded up to 300000.
int32_t TickValue(int32_t scaleTop) { return RoundUp(RoundToInt(scaleTop / 5.0)); }

int32_t TickSpacing(int height) {
  return RoundToInt((height - kChartTop - kChartBottom) / 5.0);
}

int32_t TickSpacing(int height, int plotTop) { return RoundToInt((height - plotTop - kChartBottom) / 5.0); }

ChartSpan SpanOfAges(const ChartPlan& plan, const SettingsVars& settings) {
  const int lastAge = settings.AutoLast == 1 ? AutoYear(plan, settings) : settings.LastYear;
  // Wide enough for RetAge - 1 of any stored age.
  int64_t first = 0;
  int64_t last = 0;
  switch (settings.GraphContent) {
    case 1:
      first = plan.AgeNow;
      last = int64_t{plan.RetAge} - 1;
      break;
    case 2:
      first = plan.AgeNow;
      last = lastAge;
      break;
    case 3:
      first = plan.RetAge;
      last = lastAge;
      break;
    default:
      break;
  }
  // Someone already past retirement has no years before it: ages 70 and 65 with content 1 give
  // 70..64, which is empty.
  if (last < first) return {};
  ChartSpan span{static_cast<int>(std::max<int64_t>(first, 0)),
                 static_cast<int>(std::min<int64_t>(last, kLastAge))};
  // Clipping can empty a span that lay wholly outside the table: -5..-2 becomes 0..-2. It is
  // returned as the default empty span.
  if (span.empty()) return {};
  return span;
}

int PlotLeft(int widestTickLabel) {
  // A label 60 wide needs 70, so the axis stays at 75; one 80 wide moves it to 90.
  return std::max(kChartLeft, kTickLabelEdgeRoom + widestTickLabel + kTickLabelGap);
}

ChartSpacing HorizontalSpacing(int width, int width99, const ChartSpan& span, int plotLeft) {
  ChartSpacing s;
  s.left = plotLeft;
  s.labelPitch = RoundToInt(width99 * 1.2);
  // An empty span counts as one age, which avoids dividing by zero.
  const int count = span.empty() ? 1 : span.last - span.first + 1;
  double slot = static_cast<double>(width - plotLeft - kChartRight) / count;
  if (slot < 1) slot = 1;
  s.slot = RoundToInt(slot);
  // Adding 1 makes the interval larger than labelPitch / slot, so bars stay closer together than a
  // slot and fit the width. With width 800, left 75 and 27 ages the slot is 25; a width99 of 30
  // gives pitch 36, interval 2 and bars 18 apart.
  s.labelInterval = s.labelPitch / s.slot + 1;
  if (s.labelInterval < 1) s.labelInterval = 1;
  s.barPitch = static_cast<double>(s.labelPitch) / s.labelInterval;
  return s;
}

BarEdges BarOf(const ChartSpacing& spacing, const ChartSpan& span, int age) {
  // Worked out from the span's start each time, so rounding errors do not add up from bar to bar.
  const double left = spacing.left + spacing.barPitch * (age - span.first);
  BarEdges e{RoundToInt(left), RoundToInt(left + spacing.barPitch / 2)};
  if (e.right <= e.left) e.right = e.left + 1;
  return e;
}

int LabelLeft(const ChartSpacing& spacing, int k) {
  // labelPitch is labelInterval bar pitches, so label k belongs to bar k * labelInterval. The
  // shift left is a fifth of the pitch.
  return RoundToInt(spacing.left + spacing.labelPitch * static_cast<double>(k) -
                    0.2 * spacing.labelPitch);
}

}  // namespace fundscape
