// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_annotation.h"

#include <gtest/gtest.h>

namespace fundscape {
namespace {

// 10 pixels a byte: widths are easy to count (the ellipsis is 3 bytes).
TextExtent Tens(ChartFont, std::string_view text) { return {10 * static_cast<int>(text.size()), 13}; }

TEST(ChartAnnotation, LinesWrapAtBlanksAndEndShortenedPastTheirRows) {
  struct Case {
    const char* text;
    int width;
    int rows;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"fits", 40, 2, {"fits"}},
      {"one two three", 80, 2, {"one two", "three"}},
      {"one two three four", 80, 2, {"one two", "three\u2026"}},
      {"unbreakable", 50, 2, {"unbre", "ak\u2026"}},
      {"  leading blanks", 160, 1, {"leading blanks"}},
      {"x", 0, 1, {"\u2026"}},  // nothing fits: an ellipsis, never an endless loop
  };
  for (const Case& c : cases) {
    const auto rows = WrapToWidth(c.text, c.width, c.rows, ChartFont::Label, Tens);
    EXPECT_EQ(rows, c.want) << c.text;
    for (const std::string& row : rows) EXPECT_LE(Tens(ChartFont::Label, row).width, std::max(c.width, 30)) << c.text;
  }
}

TEST(ChartAnnotation, TheRoomEndsTheLinesWithAnEllipsis) {
  const std::vector<std::string> lines = {"first line", "second line", "third"};
  // Room for all: each line in its own row, 14 pixels apart.
  auto rows = LayoutLines(lines, 40, 200, 200, Tens);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].y, 54);
  EXPECT_EQ(rows[2].text, "third");
  // Room for two rows: the third line goes, and the second says there is more.
  rows = LayoutLines(lines, 40, 40 + 13 + 14, 200, Tens);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].text, "second line \u2026");
  EXPECT_TRUE(LayoutLines(lines, 40, 45, 200, Tens).empty());
}

}  // namespace
}  // namespace fundscape
