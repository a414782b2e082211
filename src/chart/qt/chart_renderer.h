// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the chart's primitives with QPainter: the one routine behind the
// screen image, the clipboard image and the printed page.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "chart/chart_scene.h"

namespace fundscape {

// A stored colour (red in the lowest byte) as Qt wants it.
inline QColor ChartColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The chart fonts in surface pixels (14 and 10 points at 96 dpi), so that a
// scaled painter keeps their size relative to the chart.
class ChartFonts {
 public:
  ChartFonts();

  const QFont& font(ChartFont which) const { return fonts_[Index(which)]; }
  const QFontMetrics& metrics(ChartFont which) const { return metrics_[Index(which)]; }

  // Width and height of a text as PaintChart draws it.
  TextExtent Measure(ChartFont which, std::string_view text) const;
  TextMeasurer Measurer() const;

 private:
  static int Index(ChartFont f) { return static_cast<int>(f); }
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  QFont fonts_[3];
  QFontMetrics metrics_[3];
  // Widths measured before: a chart asks the same labels at every redraw, and
  // shaping a text costs more than the rest of laying the chart out. Used on
  // the fonts' own thread, as the metrics are.
  mutable std::unordered_map<std::string, int, TextHash, std::equal_to<>> widths_[3];
};

// Draws the scene with its top-left corner at the painter's origin, clipped
// to the scene's width x height.
void PaintChart(QPainter& painter, const ChartScene& scene, const ChartFonts& fonts);

// The scene in an image of width x height logical pixels at the given device
// pixel ratio.
QImage RenderChartImage(const ChartScene& scene, const ChartFonts& fonts, qreal devicePixelRatio = 1);

}  // namespace fundscape
