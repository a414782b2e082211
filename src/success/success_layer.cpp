// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_layer.h"

#include "chart/chart_draw.h"

namespace fundscape {

BandFrame BandFrameOf(const ChartFrame& f) {
  BandFrame b;
  b.height = f.height;
  b.axisY = f.axisY;
  b.tickValue = f.tickValue;
  b.tickSpacing = f.tickSpacing;
  b.span = f.span;
  b.spacing = f.spacing;
  return b;
}

ChartLayers SuccessLayers(std::function<const SuccessView*()> current, TextMeasurer measure) {
  ChartLayer band;
  band.place = LayerPlace::BehindBars;
  band.scaleMaximum = [current](const ChartPlan&) {
    const SuccessView* view = current();
    return view != nullptr ? static_cast<double>(BandScaleTop(view->band)) : 0.0;
  };
  band.draw = [current](const ChartFrame& frame, std::vector<ChartItem>& items) {
    const SuccessView* view = current();
    if (view == nullptr) return;
    for (ChartItem& item : BandItems(BandFrameOf(frame), view->band)) items.push_back(std::move(item));
  };

  ChartLayer lines;
  lines.place = LayerPlace::InFrontOfBars;
  lines.draw = [current, measure](const ChartFrame& frame, std::vector<ChartItem>& items) {
    const SuccessView* view = current();
    if (view == nullptr || view->lines.empty()) return;
    const int32_t colour = frame.settings.cTitle;
    const int y = frame.settings.ShowAnnotation == 1 ? kSuccessLineBelowAnnotation : 0;
    items.push_back(ChartText{kAnnotationLeft, y, view->lines[0], ChartFont::Label, colour, true, 0});
    for (std::size_t i = 1; i < view->lines.size(); ++i) {
      const int width = measure ? measure(ChartFont::Label, view->lines[i]).width : 0;
      const int x = std::max(kAnnotationLeft, frame.width - kChartRight - width);
      items.push_back(ChartText{x, 15 * static_cast<int>(i - 1), view->lines[i], ChartFont::Label, colour, true, 0});
    }
  };
  return {std::move(band), std::move(lines)};
}

}  // namespace fundscape
