// SPDX-License-Identifier: GPL-3.0-or-later
// The success rate on the chart: the band behind the bars, in the bars'
// dollars, which the span reaches to the success age (marked with a line)
// and the scale keeps readable beside the bars; what rises above the plot is
// cut with a mark and its value. The success lines go to the annotation area.
#pragma once

#include <functional>

#include "chart/chart_layers.h"
#include "success/success_band.h"
#include "success/success_run.h"

namespace fundscape {

BandFrame BandFrameOf(const ChartFrame& frame);

inline constexpr int32_t kSuccessAgeMarker = kBandMedian;
// The cut band's mark stands this far under the plot's top with the pie on.
inline constexpr int kClipMarkBelowPieText = 20;

// "90th percentile up to $50,000,000", the mark of a band cut at the plot's top.
std::string BandClipText(double highest);

// `current` gives what to show, or null for nothing (the success rate off, or
// no result yet for the plan on display); it is asked at every drawing.
ChartLayers SuccessLayers(std::function<const SuccessView*()> current, TextMeasurer measure);

}  // namespace fundscape
