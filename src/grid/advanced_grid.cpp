// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/advanced_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "model/number_text.h"

namespace fundscape {

// Builds the Advanced Plan grid's set-up text, colours its columns and decides what an edit leaves
// in a cell. Colour goes through the palette: a group's colour is put in one palette entry and its
// cells are marked with that entry's number. CheckAdvancedCell only returns a verdict, cutting
// descriptions with FittingDescription and reading values with PlainValue, so its caller stores
// the text; ChangeValue writes to the grid itself. In the string, the x list has one width more
// than there are headings, for the row-number column, and the menu order must match the numbers in
// grid_action.
std::string AdvancedGridCreationString() {
  return "r" + std::to_string(kGridRows) + "/c" + std::to_string(kGridCols) +
         "/w1/z1/j1Desc,Age,Int%,Inf%,Alt Inf%,Lump Sum,SocSec,Work,Other,Lump Sum,Exp,Alt Exp"
         "/m1Clear Cell,-,Clear Row,Cut Row,Copy Row,Paste Row,-,Delete Row,Insert Row,-,"
         "Sort Advanced Plan,GoTo Year in Results,-,Load Example 1, Load Example 2"
         "/x30,150,40,40,40,60,80,60,55,55,80,55,60";
}

void GridFormatCells(GridData& grid, int row, int col, int index, int lastRow, int lastCol) {
  grid.GridSetCellColour(row, col, index);
  // With the default zeros, or a corner above or left of the start, the single cell marked above
  // is all that changes.
  if (lastRow == 0 || lastCol == 0 || lastRow < row || lastCol < col) return;
  for (int r = row; r <= lastRow; ++r)
    for (int c = col; c <= lastCol; ++c) grid.GridSetCellColour(r, c, index);
}

void GridFormatGrid(GridData& grid) {
  std::array<int32_t, kFormatFields> fields{};
  fields[kFormatBackground] = RGB(255, 255, 255);
  grid.GridSetFormat(fields);
}

namespace {

// Rows run to kGridRows whatever the grid's present size; GridSetCellColour ignores cells that do
// not exist.
void MarkGroup(GridData& grid, const ColumnGroup& g, int32_t colour) {
  grid.GridSetPalette(g.paletteIndex, colour);
  GridFormatCells(grid, 1, g.firstCol, g.paletteIndex, kGridRows, g.lastCol);
}

}  // namespace

// Columns 1 and 2 belong to no group and stay unmarked, so they show the white background that
// GridFormatGrid sets.
void ColorColumns(GridData& grid, const SettingsVars& s) {
  MarkGroup(grid, kPercentGroup, s.cPerCent);
  MarkGroup(grid, kIncomeGroup, s.cInc);
  MarkGroup(grid, kExpenseGroup, s.cExp);
  GridFormatGrid(grid);
}

void ColorGroup(GridData& grid, int paletteIndex, int32_t colour) {
  for (const ColumnGroup& g : {kPercentGroup, kIncomeGroup, kExpenseGroup})
    if (g.paletteIndex == paletteIndex) MarkGroup(grid, g, colour);
}

bool ChangeValue(GridData& grid, int step) {
  const GridPos at = grid.GridCurrentCell();
  // No current cell reads as row 0 and stops here, as does the description in column 1.
  if (at.row < 1 || at.col < 2 || at.col > kGridCols) return false;
  float v = static_cast<float>(TextToNumber(MS(grid.CellText(at.row, at.col))));
  const bool percent = at.col >= 3 && at.col <= 5;
  float by = 100.0f;
  if (at.col == 2) by = 1.0f;
  if (percent) by = 0.1f;
  // The steps are 1 for the age, 0.1 for the percents, 1000 for the two lump sums (columns 6 and
  // 10) and 100 elsewhere.
  if (at.col == 6 || at.col == 10) by = 1000.0f;
  // Stepping 50 in column 8 down once gives 50 - 100 = -50, which is stored as 0.
  v = std::max(0.0f, v + by * static_cast<float>(step));
  static const Picture kWhole = ParsePicture(" ###,###,##0");
  static const Picture kTenths = ParsePicture(" ###,###,##0.0");
  grid.PutCell(at.row, at.col, FormatPicture(v, percent ? kTenths : kWhole), true);
  return true;
}

namespace {

constexpr std::size_t kDescBytes = 99;

// The longest start of `text` whose stored form (commas and leading blanks
// left out) has at most kDescBytes bytes, cut at a whole character.
std::string_view FittingDescription(std::string_view text) {
  // Counts only the bytes that are stored, while i walks all of them, so the cut text can be
  // longer than kDescBytes.
  std::size_t kept = 0;
  std::size_t i = 0;
  bool leading = true;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The first byte of a UTF-8 character gives its length. A stray continuation byte counts as 1,
    // so the loop always moves on.
    std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    len = std::min(len, text.size() - i);
    // A comma does not end the leading part, so in ", x" both the comma and the blank go
    // uncounted.
    const bool counted = !(text[i] == ',' || (leading && text[i] == ' '));
    if (text[i] != ' ' && text[i] != ',') leading = false;
    if (counted) {
      // With 98 bytes kept, a two-byte character would make 100, so the cut falls before it and
      // never inside it.
      if (kept + len > kDescBytes) return text.substr(0, i);
      kept += len;
    }
    i += len;
  }
  return text;
}

}  // namespace

namespace {

// What a plan file keeps of a value: 14 characters of its text without commas.
constexpr std::size_t kValueChars = 14;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits, grouped in threes by commas when there are any.
bool IsWholePart(std::string_view s) {
  // An empty part passes too, which lets ".5" through; IsNumberBody refuses a text with neither
  // whole part nor fraction.
  if (s.find(',') == std::string_view::npos) return std::all_of(s.begin(), s.end(), IsDigit);
  std::size_t group = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ',') {
      if (group == 0 || group > 3 || i + 4 > s.size()) return false;
      group = 0;
    } else if (!IsDigit(s[i])) {
      return false;
    } else {
      ++group;
    }
  }
  return group == 3;
}

// A number as a spreadsheet shows it: digits with thousands commas, a
// fraction, an exponent.
bool IsNumberBody(std::string_view s) {
  std::size_t exponent = s.find_first_of("eE");
  std::string_view mantissa = s.substr(0, exponent);
  if (exponent != std::string_view::npos) {
    std::string_view e = s.substr(exponent + 1);
    if (!e.empty() && (e.front() == '+' || e.front() == '-')) e.remove_prefix(1);
    // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
    if (e.empty() || !std::all_of(e.begin(), e.end(), IsDigit)) return false;
  }
  const std::size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  return IsWholePart(whole) && std::all_of(fraction.begin(), fraction.end(), IsDigit);
}

// The number a value text stands for, written plainly (sign, digits, commas
// as typed): blanks around it, a leading "$" in a money column, parentheses
// for a negative value and a trailing "%" in a percent column are read as a
// spreadsheet shows them. Nothing when the text is no such number.
std::optional<std::string> PlainValue(std::string_view text, bool percent, bool money) {
  std::string_view s = Trimmed(text);
  // Blank text is a valid answer, not a refusal: this is how a user empties a value cell.
  if (s.empty()) return std::string();
  bool negative = false;
  bool signed_ = false;
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    // Parentheses count as the sign, so a further one inside, as in "(-5)", is refused by
    // takeSign.
    negative = signed_ = true;
    s = Trimmed(s.substr(1, s.size() - 2));
  }
  // Takes at most one sign, before or after the "$": "-$5" and "$-5" both give "-5", while "-$-5"
  // fails.
  auto takeSign = [&] {
    if (s.empty() || (s.front() != '-' && s.front() != '+')) return true;
    if (signed_) return false;
    negative = s.front() == '-';
    signed_ = true;
    s.remove_prefix(1);
    return true;
  };
  if (!takeSign()) return std::nullopt;
  if (money && !s.empty() && s.front() == '$') {
    s = Trimmed(s.substr(1));  // an accounting format puts blanks after it
    if (!takeSign()) return std::nullopt;
  }
  // Only the sign goes; the number is not divided, so "5%" becomes "5".
  if (percent && !s.empty() && s.back() == '%') s = Trimmed(s.substr(0, s.size() - 1));
  if (!IsNumberBody(s)) return std::nullopt;
  // A plus sign is dropped. "($1,200)" in a money column loses its parentheses, then the "$", and
  // comes out as "-1,200".
  return (negative ? "-" : "") + std::string(s);
}

// Control characters such as a pasted line break become blanks, so the refusal stays on one line.
std::string Shown(std::string_view text) {
  std::string shown = Utf8Prefix(text, 24);
  for (char& ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
  return shown;
}

}  // namespace

CellCommit CheckAdvancedCell(int col, std::string_view text) {
  CellCommit commit;
  commit.text = std::string(text);
  if (col == 1) {
    commit.text = std::string(FittingDescription(text));
    return commit;
  }
  // A column outside the grid has no rule, so its text is accepted as it came.
  if (col < 2 || col > kGridCols) return commit;
  const bool percent = col >= kPercentGroup.firstCol && col <= kPercentGroup.lastCol;
  const bool money = col >= kIncomeGroup.firstCol;
  const std::optional<std::string> plain = PlainValue(text, percent, money);
  const double value = plain ? TextToNumber(MS(*plain)) : 0.0;
  if (plain && std::isfinite(value) && std::fabs(value) < kLargestCellValue) {
    // A value can be within range and still too long: "0.1234567890123" has 15 characters.
    if (MS(*plain).size() <= kValueChars) {
      // A text read by the spreadsheet's signs shows the number it stands for.
      if (Trimmed(text).find_first_of("$%()") != std::string_view::npos) commit.text = *plain;
      return commit;
    }
    // The text is emptied on refusal, so a caller must look at accepted first; an accepted empty
    // text means a cleared cell.
    commit.accepted = false;
    commit.text.clear();
    commit.refusal = "  Value not accepted: " + Shown(text) + " is longer than the " + std::to_string(kValueChars) +
                     " characters a plan keeps of a value";
    return commit;
  }
  commit.accepted = false;
  commit.text.clear();
  commit.refusal = "  Value not accepted: " + Shown(text) +
                   " is not a number a plan can hold (at most 99,999,999,999,999)";
  return commit;
}

}  // namespace fundscape
