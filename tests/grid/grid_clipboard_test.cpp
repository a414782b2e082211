// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/grid_clipboard.h"

#include <gtest/gtest.h>

namespace fundscape {
namespace {

using Block = CellBlock;

// Rows and columns count from 1, and the corners given to BlockText are both inside the block.
// Each line ends in a newline, the last one too, and empty cells still get their tabs.
TEST(GridClipboard, ABlockIsTabSeparatedLines) {
  GridData g(3, 3);
  g.PutCell(1, 1, "Trip");
  g.PutCell(1, 2, " 45");
  g.PutCell(2, 3, " 1,500");
  EXPECT_EQ(BlockText(g, 1, 1, 2, 3), "Trip\t 45\t\n\t\t 1,500\n");
  // Rows 2 to 9 and columns 3 to 9 shrink to rows 2 and 3 of column 3, so the empty cell (3, 3)
  // gives the second, bare newline.
  EXPECT_EQ(BlockText(g, 2, 3, 9, 9), " 1,500\n\n");  // clipped to the grid
}

TEST(GridClipboard, LinesFromASpreadsheetOrAnEditor) {
  struct Case {
    const char* text;
    Block block;
  };
  // A final line break ends the last line and starts no new one, while a blank line in the middle
  // is a row of one empty cell. A quote opens a quoted cell only as the first character of a cell
  // and only if a closing quote follows. Text after the closing quote is joined on, so "a"b reads
  // as ab.
  const Case cases[] = {
      {"a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}},
      {"a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"one", {{"one"}}},
      {"a\t\tb", {{"a", "", "b"}}},
      {"a\n\nb", {{"a"}, {""}, {"b"}}},
      {"", {}},
      // Quoted cells, as spreadsheets write them.
      {"\"Trip\tEurope\"\t45\n", {{"Trip\tEurope", "45"}}},
      {"\"two\nlines\"\tx\r\ny\n", {{"two\nlines", "x"}, {"y"}}},
      {"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
      {"\"plain\"\t\"\"", {{"plain", ""}}},
      {"\"ends in CR\r\"\r\n", {{"ends in CR\r"}}},
      {"\"a\"b\tc", {{"ab", "c"}}},
      // Quotes that open no quoted cell are text.
      {"5\" pipe\t\"open\tx", {{"5\" pipe", "\"open", "x"}}},
      {"\"never closed\nnext", {{"\"never closed"}, {"next"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseBlockText(c.text), c.block) << c.text;
}

// Cells that a copy must quote or escape to come back the same.
const char* const kAwkward[] = {"Trip\tEurope", "two\nlines", "say \"hi\"", "\"quoted\"", "ends in CR\r",
                                "\r\n", " 1,500", "a  b ", "<b>&amp;</b>", "", "Caf\xC3\xA9", "\""};

TEST(GridClipboard, ACopyQuotesAsSpreadsheetsDoAndComesBackTheSame) {
  EXPECT_EQ(QuotedCell(" 1,500"), " 1,500");
  EXPECT_EQ(QuotedCell("Trip\tEurope"), "\"Trip\tEurope\"");
  EXPECT_EQ(QuotedCell("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(QuotedCell("x\r"), "\"x\r\"");
  GridData g(2, 12);
  // The grid is 12 columns wide because kAwkward holds 12 texts; a new text there needs both
  // changed, here and in the HTML test.
  for (int c = 1; c <= 12; ++c) g.PutCell(1, c, kAwkward[c - 1]);
  const CellBlock back = ParseBlockText(BlockText(g, 1, 1, 2, 12));
  ASSERT_EQ(back.size(), 2u);
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(back[0][static_cast<std::size_t>(c - 1)], kAwkward[c - 1]) << c;
  // Row 2 was left empty, so its line is eleven tabs, which must come back as twelve empty cells
  // and not as none.
  EXPECT_EQ(back[1], std::vector<std::string>(12));
}

TEST(GridClipboard, TheHtmlTableComesBackTheSame) {
  GridData g(2, 12);
  for (int c = 1; c <= 12; ++c) g.PutCell(2, c, kAwkward[c - 1]);
  const std::string html = BlockHtml(g, 2, 1, 2, 12);
  // A tab or newline written raw would be folded into one blank when the table is read, so they
  // travel as a reference and a br tag.
  EXPECT_NE(html.find("<td>Trip&#9;Europe</td><td>two<br>lines</td>"), std::string::npos);
  const CellBlock back = ParseHtmlTable(html);
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(back[0].size(), 12u);
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(back[0][static_cast<std::size_t>(c - 1)], kAwkward[c - 1]) << c;
}

TEST(GridClipboard, HtmlFromOtherProgramsIsReadAsABrowserShowsIt) {
  struct Case {
    const char* what;
    const char* html;
    CellBlock block;
  };
  // A span of 3 gives its text and then two empty cells, which keeps later cells in their columns.
  // Blanks after a br are dropped, and an unknown reference stays as it was written.
  const Case cases[] = {
      {"attributes, headings and folded blanks",
       "<TABLE border=1><TR><TH>Desc</TH><td class=x>\n  Trip\n  Europe </td></TR>"
       "<tr><td style=\"a\">45</td><td>1,500</td></tr></TABLE>",
       {{"Desc", "Trip Europe"}, {"45", "1,500"}}},
      {"references and line breaks", "<tr><td>A&amp;B&nbsp;&#x43;&#68;</td><td>one<br/>\n two</td></tr>",
       {{"A&B CD", "one\ntwo"}}},
      {"colspan leaves empty cells", "<tr><td colspan=\"3\">wide</td><td>x</td></tr>", {{"wide", "", "", "x"}}},
      {"comments, styles and text outside cells",
       "<style>td{}</style>before<!-- <td>no</td> --><tr><td>yes<!--no--></td></tr>after", {{"yes"}}},
      {"cells without a row, unclosed tags", "<td>a<td>b", {{"a", "b"}}},
      {"a stray ampersand and a bad reference", "<td>R&D &bogus; &#xZZ;</td>", {{"R&D &bogus; &#xZZ;"}}},
      {"no table", "just text", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHtmlTable(c.html), c.block) << c.what;
  // Spans fill a row only so far: a short text cannot ask for millions of cells.
  std::string wide = "<tr>";
  for (int i = 0; i < 50; ++i) wide += "<td colspan=1000>x</td>";
  const CellBlock spanned = ParseHtmlTable(wide);
  ASSERT_EQ(spanned.size(), 1u);
  // 1000 + 49 = 1049, where spans taken at their word would give 50,000 cells.
  EXPECT_EQ(spanned[0].size(), 1049u);  // the first span, then one cell for each of the other 49
}

TEST(GridClipboard, APasteIsCutAtTheGridsEdgeAndSkipsUnchangedCells) {
  GridData g(3, 3);
  g.PutCell(2, 2, "same");
  // From (2, 2), "same" is already there, "y" would fall in column 4 and "lost" in row 4. That
  // leaves x at (2, 3), z at (3, 2) and w at (3, 3), row by row.
  const auto cells = PasteCells(g, 2, 2, "same\tx\ty\nz\tw\nlost\n");
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].row, 2);
  EXPECT_EQ(cells[0].col, 3);
  EXPECT_EQ(cells[0].text, "x");
  EXPECT_EQ(cells[1].row, 3);
  EXPECT_EQ(cells[1].col, 2);
  EXPECT_EQ(cells[2].text, "w");
  // Row 0 lies outside the grid, so the paste yields nothing instead of being moved to row 1.
  EXPECT_TRUE(PasteCells(g, 0, 1, "a").empty());
}

}  // namespace
}  // namespace fundscape
