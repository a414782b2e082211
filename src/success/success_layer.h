// SPDX-License-Identifier: GPL-3.0-or-later
// The success rate on the chart: the band behind the bars, which the vertical
// scale reaches, and the success lines in front, in the annotation area.
#pragma once

#include <functional>

#include "chart/chart_layers.h"
#include "success/success_band.h"
#include "success/success_run.h"

namespace fundscape {

BandFrame BandFrameOf(const ChartFrame& frame);

// The success line's place: at the annotation's left edge, under its two
// rows (in their place while they are hidden). A second line (the spending)
// goes to the top right, where the title leaves room.
inline constexpr int kSuccessLineBelowAnnotation = 30;

// `current` gives what to show, or null for nothing (the success rate off, or
// no result yet for the plan on display); it is asked at every drawing.
ChartLayers SuccessLayers(std::function<const SuccessView*()> current, TextMeasurer measure);

}  // namespace fundscape
