// SPDX-License-Identifier: GPL-3.0-or-later
// The variants on the chart: each variant's median end-of-year net worth as
// a line in its own colour and dash over the plan on display, a legend naming
// each, and the band of the one the user picks behind the bars; the bars stay
// the plan on display's.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart_draw.h"
#include "chart/chart_layers.h"
#include "success/success_band.h"

namespace fundscape {

struct VariantLine {
  std::string name;
  std::vector<BandColumn> columns;  // then-dollars, as the bars
};

struct VariantsView {
  std::vector<VariantLine> lines;  // in the variants' order
  int bandOf = -1;                 // the line whose band shows; -1 for none
};

// Distinct from the bars, the band and one another, in colour and in dash.
inline constexpr std::array<int32_t, 3> kVariantColours = {RGB(200, 60, 20), RGB(20, 140, 60), RGB(130, 40, 160)};
// Dash and gap lengths in pixels; {0, 0} is solid.
inline constexpr std::array<std::array<int, 2>, 3> kVariantDashes = {{{10, 5}, {4, 4}, {0, 0}}};
inline constexpr int kVariantPen = 2;

// A polyline cut into dashes of `dash` pixels with `gap` pixels between them,
// each dash straight lines (a dash over a corner two); the line whole, one
// polyline, when either is 0. Straight lines draw at a fraction of the cost
// of antialiased round-jointed polylines, which counts with a line a variant.
std::vector<ChartItem> DashedLine(const std::vector<ChartPoint>& points, int dash, int gap, int32_t colour, int pen);

// The band behind the bars and the lines with their legend in front.
ChartLayers VariantLayers(std::function<const VariantsView*()> current, TextMeasurer measure);

}  // namespace fundscape
