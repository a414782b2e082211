// SPDX-License-Identifier: GPL-3.0-or-later
// A full redraw of the chart: primitives from the plan, painted off screen.
#include <benchmark/benchmark.h>

#include "app/chart_inputs.h"
#include "chart/qt/chart_widget.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"

namespace fundscape {
namespace {

void RedrawChart(benchmark::State& bench, int width, int height) {
  AppState state;
  ResetBasic(state.B);
  CalculateBasic(state.B);
  ChartWidget chart([&state](int w, int h, const TextMeasurer& m) { return DrawChart(ChartInputsOf(state), w, h, m); },
                    state.settings.cBG);
  chart.resize(width + 2, height + 2);  // inside a 1-pixel border
  for (auto _ : bench) {
    chart.DrawChart();
    benchmark::DoNotOptimize(chart.image().constBits());
  }
}

void BM_ChartRender1080p(benchmark::State& bench) { RedrawChart(bench, 1920, 1080); }
// The chart of the window at its default size.
void BM_ChartRenderDefault(benchmark::State& bench) { RedrawChart(bench, 794, 250); }

BENCHMARK(BM_ChartRender1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartRenderDefault)->Unit(benchmark::kMillisecond);

// The chart's layout alone, at the default size: what every recalculation
// pays at once, before anything is painted.
void BM_ChartLayoutDefault(benchmark::State& bench) {
  AppState state;
  ResetBasic(state.B);
  CalculateBasic(state.B);
  ChartWidget chart([&state](int w, int h, const TextMeasurer& m) { return DrawChart(ChartInputsOf(state), w, h, m); },
                    state.settings.cBG);
  chart.resize(794 + 2, 250 + 2);
  for (auto _ : bench) {
    chart.DrawChart();
    benchmark::DoNotOptimize(chart.scene().items.data());
  }
}
BENCHMARK(BM_ChartLayoutDefault)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fundscape
