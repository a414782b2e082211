// SPDX-License-Identifier: GPL-3.0-or-later
// The layers' lines of the annotation area: each message in its own rows
// under the title and the annotation, wrapped at blanks to the chart's width
// and shortened with an ellipsis past its rows, so no two texts meet at any
// size of the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_scene.h"

namespace fundscape {

// Rows a message may take before it is shortened.
inline constexpr int kMessageRows = 2;
// Space between rows of the lines, and between the last and the plot's top tick label.
inline constexpr int kLineGap = 1;

// The rows of `text` no wider than `width` in `font`: broken at blanks, a
// word wider than a row cut, and the last of `maxRows` rows ended with "…"
// when the text goes on. At least one row, possibly just "…".
std::vector<std::string> WrapToWidth(std::string_view text, int width, int maxRows, ChartFont font,
                                     const TextMeasurer& measure);

struct AnnotationRow {
  int y = 0;
  std::string text;
};

// The rows of every line, the first at `top`, a row's height + kLineGap
// apart, none reaching below `bottom`; where the room ends before the lines,
// the last row shown ends with "…" (the whole text is in the tooltip).
std::vector<AnnotationRow> LayoutLines(const std::vector<std::string>& lines, int top, int bottom, int width,
                                       const TextMeasurer& measure);

}  // namespace fundscape
