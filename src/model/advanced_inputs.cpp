// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/advanced_inputs.h"

#include <cstring>
#include <string_view>

#include "model/number_text.h"

namespace fundscape {

namespace {

// Grid column c (1..12) is the c-th field of a line: the description, then
// the eleven 15-byte value fields in record order.
constexpr std::size_t kDescSize = sizeof(PlanLine::Desc);
constexpr std::size_t kValueSize = sizeof(PlanLine::Age);
// FieldOf's address arithmetic holds only while the record has no padding and no other members, so
// any change of layout stops the build here.
static_assert(sizeof(PlanLine) == kDescSize + 11 * kValueSize);

char* FieldOf(PlanLine& L, int col) {
  char* base = reinterpret_cast<char*>(&L);
  // Column 2 starts right after the description and column 5 lies 3 * 15 = 45 bytes further on.
  // `col` is not checked and must be 1..12.
  return col == 1 ? base : base + kDescSize + static_cast<std::size_t>(col - 2) * kValueSize;
}
const char* FieldOf(const PlanLine& L, int col) { return FieldOf(const_cast<PlanLine&>(L), col); }
std::size_t FieldSize(int col) { return col == 1 ? kDescSize : kValueSize; }

std::string_view FieldText(const char* f, std::size_t size) {
  // The size bound keeps a field without a terminator from running into the next one. The view
  // points into the record, so it must not outlive the line.
  std::size_t n = 0;
  while (n < size && f[n] != '\0') ++n;
  return {f, n};
}

void StoreField(char* f, std::size_t size, std::string_view text) {
  // The last byte is kept for the terminator: a 15-byte value field takes 14 characters and longer
  // text is cut. `size` must be at least 1, or the subtraction wraps.
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  if (n > 0) std::memcpy(f, text.data(), n);
  // Bytes after the terminator keep their old content; FieldText stops before them.
  f[n] = '\0';
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Only `text` is folded, and only its ASCII letters, so `lower` must already be in lower case.
bool LowerEquals(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

constexpr bool IsPercentColumn(int col) { return col == 3 || col == 4 || col == 5; }

// Shows a stored value the way the grid lists it; Alt Inf% is read with its
// commas when `altInfKeepsCommas` (the record-to-grid rule), like the grid's
// other columns otherwise (the rule after a sort).
std::string GridText(std::string_view text, int col, bool altInfKeepsCommas) {
  static const Picture kWhole = ParsePicture(" ###,###,##0");
  static const Picture kTenths = ParsePicture(" ###,###,##0.0");
  // TextToNumber stops at the first comma: "1,234.5" in column 5 gives 1 with its commas kept and
  // 1234.5 once MS has removed them.
  const double v = (col == 5 && altInfKeepsCommas) ? TextToNumber(text) : TextToNumber(MS(text));
  return FormatPicture(v, IsPercentColumn(col) ? kTenths : kWhole);
}

}  // namespace

bool IsCurrentAgeLine(const PlanLine& L) {
  // The description is not trimmed here, so " now" does not match; GetAdvancedInputs trims what it
  // stores.
  const std::string_view d = FieldText(L.Desc, sizeof L.Desc);
  return LowerEquals(d, "current age") || LowerEquals(d, "now") || LowerEquals(d, "today");
}

bool IsRetirementLine(const PlanLine& L) {
  const std::string_view d = FieldText(L.Desc, sizeof L.Desc);
  return LowerEquals(d, "retire") || LowerEquals(d, "retirement");
}

double LineAgeNumber(const PlanLine& L) { return TextToNumber(FieldText(L.Age, sizeof L.Age)); }

int32_t LineSortKey(const PlanLine& L) {
  // Halves round to the even number, so an age of 0.5 becomes 0 and gets the no-age key, while 1.5
  // becomes 2.
  const int32_t key = RoundToInt(LineAgeNumber(L));
  return key == 0 ? kNoZeroYear : key;
}

void MySwap(PlanLine& a, PlanLine& b) {
  PlanLine t;
  std::memcpy(&t, &a, sizeof t);
  std::memcpy(&a, &b, sizeof t);
  std::memcpy(&b, &t, sizeof t);
}

void ExchangeOrder(const int32_t (&keys)[kLineCount], int (&order)[kLineCount]) {
  int32_t k[kLineCount];
  for (int i = 0; i < kLineCount; ++i) {
    order[i] = i;
    k[i] = keys[i];
  }
  for (int i = 1; i <= 99; ++i) {
    // Equal keys may change places, so this cannot be replaced by a stable sort. Keys 2, 2, 1 at
    // positions 1 to 3: the third is exchanged with the first, which leaves the order 3, 2, 1 and
    // the two equal lines reversed.
    for (int j = i; j <= 100; ++j) {
      if (k[j] < k[i]) {
        const int32_t tk = k[i];
        k[i] = k[j];
        k[j] = tk;
        const int to = order[i];
        order[i] = order[j];
        order[j] = to;
      }
    }
  }
}

// Sorting positions rather than 265-byte lines gives the very same order as
// exchanging the lines themselves, at a fraction of the copying.
void BubbleSort(PlanLines& lines) {
  int32_t keys[kLineCount];
  // Position 0 takes no part in the sort, but ExchangeOrder copies its key, so it needs a value.
  keys[0] = 0;
  for (int i = 1; i < kLineCount; ++i) keys[i] = LineSortKey(lines[i]);
  int order[kLineCount];
  ExchangeOrder(keys, order);
  PlanLine sorted[kLineCount];
  // The lines are written back from a copy, because lines[order[i]] may already have been
  // overwritten when its turn comes.
  std::memcpy(static_cast<void*>(sorted), lines, sizeof sorted);
  for (int i = 1; i < kLineCount; ++i)
    if (order[i] != i) std::memcpy(&lines[i], &sorted[order[i]], sizeof(PlanLine));
}

void GetAdvancedInputs(AdvancedPlanRecord& A, const GridCells& grid) {
  for (int r = 1; r <= kGridRows; ++r) {
    PlanLine& L = A.Lines[r];
    for (int c = 1; c <= kGridCols; ++c) {
      // Commas are dropped from every column, the description included: "Rent, food" is stored as
      // "Rent food". An empty cell empties its field.
      const std::string text = MS(grid.GetCell(r, c));
      StoreField(FieldOf(L, c), FieldSize(c), TrimSpaces(text));
    }
  }
}

void LoadAdvancedInputs(const AdvancedPlanRecord& A, GridCells& grid) {
  grid.ClearAll();
  for (int r = 1; r <= kGridRows; ++r) {
    const PlanLine& L = A.Lines[r];
    grid.PutCell(r, 1, std::string(FieldText(L.Desc, sizeof L.Desc)));
    for (int c = 2; c <= kGridCols; ++c) {
      const std::string_view text = FieldText(FieldOf(L, c), kValueSize);
      // An empty field leaves its cell cleared, whereas text that is not a number reads as 0 and
      // is shown as such.
      if (!text.empty()) grid.PutCell(r, c, GridText(text, c, true));
    }
  }
}

void LoadSorted(const AdvancedPlanRecord& A, GridCells& grid) {
  grid.ClearAll();
  for (int r = 1; r <= kGridRows; ++r) {
    const PlanLine& L = A.Lines[r];
    // A line with a blank age leaves its row cleared and later lines do not move up. An age of "0"
    // is text, so that line is shown.
    if (TrimSpaces(FieldText(L.Age, sizeof L.Age)).empty()) continue;
    grid.PutCell(r, 1, std::string(FieldText(L.Desc, sizeof L.Desc)));
    for (int c = 2; c <= kGridCols; ++c) {
      const std::string_view text = FieldText(FieldOf(L, c), kValueSize);
      if (!text.empty()) grid.PutCell(r, c, GridText(text, c, false));
    }
  }
}

}  // namespace fundscape
