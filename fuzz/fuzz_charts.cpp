// SPDX-License-Identifier: GPL-3.0-or-later
// Both charts at a few sizes, for arbitrary chart settings and plan bytes.
// The first bytes are the chart settings a settings file can hold, the rest
// the plan file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <variant>

#include "app/chart_inputs.h"
#include "chart/chart_draw.h"
#include "fuzz_support.h"
#include "model/advanced_calc.h"
#include "model/basic_calc.h"

namespace {

using namespace fundscape;

constexpr int32_t SettingsVars::*kChartSettings[] = {
    &SettingsVars::AutoLast,     &SettingsVars::LastYear,     &SettingsVars::UseFixedScale,
    &SettingsVars::FixedScale,   &SettingsVars::GraphContent, &SettingsVars::ShowYear,
    &SettingsVars::ShowExpenseP, &SettingsVars::ShowAnnotation, &SettingsVars::ShowPie,
};
constexpr std::size_t kSettingsBytes = sizeof(int32_t) * std::size(kChartSettings);

struct Size {
  int width, height;
};
// A collapsed surface, a small one, the default window's chart and a wide screen's.
constexpr Size kSizes[] = {{0, 0}, {1, 1}, {120, 90}, {810, 250}, {3800, 1000}};

void CheckScene(const ChartScene& scene) {
  for (const ChartItem& item : scene.items) {
    if (const auto* r = std::get_if<ChartRect>(&item)) {
      FUZZ_CHECK(r->left <= r->right && r->top <= r->bottom, "a rectangle not normalised");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto state = std::make_unique<AppState>();
  SettingsVars& s = state->settings;
  for (std::size_t i = 0; i < std::size(kChartSettings); ++i) {
    if (size >= (i + 1) * sizeof(int32_t)) std::memcpy(&(s.*kChartSettings[i]), data + i * sizeof(int32_t), sizeof(int32_t));
  }
  const std::size_t skip = size < kSettingsBytes ? size : kSettingsBytes;
  fuzz::RecordsFromBytes(data + skip, size - skip, state->B, state->A);
  // Every load projects both plans before anything is drawn.
  CalculateBasic(state->B);
  CalculateAdvanced(state->A);
  for (const Size& at : kSizes) {
    CheckScene(DrawBasicChart(ChartInputsOf(*state), at.width, at.height, fuzz::MeasureText));
    CheckScene(DrawAdvancedChart(ChartInputsOf(*state), at.width, at.height, fuzz::MeasureText));
  }
  return 0;
}
