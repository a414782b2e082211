// SPDX-License-Identifier: GPL-3.0-or-later
// The chart as a list of drawing primitives in surface pixels, so that one
// paint routine serves the screen, the clipboard image and the printed page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fundscape {

enum class ChartFont {
  Title,       // "Tahoma" 14 point bold
  AxisNumber,  // "Tahoma" 10 point
  Label,       // "Tahoma" 10 point bold
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Measures a text in one of the chart fonts, as the renderer will draw it.
using TextMeasurer = std::function<TextExtent(ChartFont, std::string_view)>;

inline constexpr int32_t kBlack = 0x000000;
inline constexpr int32_t kWhite = 0xFFFFFF;
inline constexpr int32_t kRed = 0x0000FF;   // red in the lowest byte
inline constexpr int32_t kBlue = 0xFF0000;

// Covers the pixels left <= x < right, top <= y < bottom; the outline lies on
// the outermost pixels. Always normalised (left <= right, top <= bottom).
struct ChartRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int32_t outline = 0;
  int32_t fill = 0;
  int penWidth = 1;
  bool operator==(const ChartRect&) const = default;
};

struct ChartLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t colour = 0;
  int penWidth = 1;
  bool operator==(const ChartLine&) const = default;
};

// Text with its top-left corner at (x, y); an opaque text first fills its
// extent with the background colour.
struct ChartText {
  int x = 0, y = 0;
  std::string text;
  ChartFont font = ChartFont::AxisNumber;
  int32_t colour = 0;
  bool transparent = true;
  int32_t background = 0;
  bool operator==(const ChartText&) const = default;
};

// A filled segment of the ellipse in the box [left, right) x [top, bottom):
// from startAngle, counter-clockwise over spanAngle, in radians, 0 pointing
// to 3 o'clock.
struct ChartPie {
  int left = 0, top = 0, right = 0, bottom = 0;
  double startAngle = 0;
  double spanAngle = 0;
  int32_t outline = 0;
  int32_t fill = 0;
  int penWidth = 1;
  bool operator==(const ChartPie&) const = default;
};

struct ChartPoint {
  int x = 0, y = 0;
  bool operator==(const ChartPoint&) const = default;
};

// A filled, antialiased area without an outline.
struct ChartPolygon {
  std::vector<ChartPoint> points;
  int32_t fill = 0;
  bool operator==(const ChartPolygon&) const = default;
};

// Connected, antialiased line segments with round joins.
struct ChartPolyline {
  std::vector<ChartPoint> points;
  int32_t colour = 0;
  int penWidth = 1;
  bool operator==(const ChartPolyline&) const = default;
};

using ChartItem = std::variant<ChartRect, ChartLine, ChartText, ChartPie, ChartPolygon, ChartPolyline>;

struct ChartScene {
  int width = 0;
  int height = 0;
  int32_t background = 0;
  std::vector<ChartItem> items;
  bool operator==(const ChartScene&) const = default;
};

}  // namespace fundscape
