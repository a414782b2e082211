// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/results_table.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "model/number_text.h"

namespace fundscape {

namespace {

// Turns the yearly records of a plan into rows of text cells and supplies the column headers and
// widths for them. Constant tables drive the formatting: each entry gives a field's byte offset,
// its number picture and whether it is money. The row builders walk the ages through
// ForListedAges, read the fields with FieldAt and format them with AppendCell, so table order is
// cell order. The Advanced table keeps header and format together, while the Basic headers stand
// in a separate list that must keep the same order as its cells.
enum class Pic { Money, Draw, Tenths, Pct1, Pct2 };

// A cell's value by its byte offset in the row: the records are packed, so
// fields are copied out rather than referenced.
struct CellFormat {
  std::size_t offset;
  Pic pic;
  // Marks the values that the thousands option scales; percentages and factors must leave it
  // false.
  bool money;
};

// Nothing checks the type here: offset must be that of a double, or the bytes of other fields
// would be read as a number.
double FieldAt(const void* row, std::size_t offset) {
  double v;
  std::memcpy(&v, static_cast<const char*>(row) + offset, sizeof v);
  return v;
}

// The pictures are parsed once, on the first call, and live until the program ends, so the
// returned reference stays valid. Draw and Tenths share a picture and differ only in the blanking
// done by AppendCell.
const Picture& PictureOf(Pic p) {
  static const Picture money = ParsePicture("##,###,##0");
  static const Picture draw = ParsePicture("#0.0");
  static const Picture pct1 = ParsePicture("##0.0");
  static const Picture pct2 = ParsePicture("##0.00");
  switch (p) {
    case Pic::Draw:
    case Pic::Tenths: return draw;
    case Pic::Pct1: return pct1;
    case Pic::Pct2: return pct2;
    default: return money;
  }
}

void AppendCell(std::string& cell, double v, const CellFormat& spec, bool dollarK) {
  // Returning early leaves the cell empty: -100 itself is blank, -99.5 is written. The finite test
  // is needed for plus infinity, which would pass the comparison.
  if (spec.pic == Pic::Draw) {
    // Shown only above -100; a start net worth of 0 gives no finite value.
    if (!std::isfinite(v) || !(v > -100)) return;
  }
  // With dollarK, 250000 is formatted as 250.
  if (spec.money && dollarK) v /= 1000;
  AppendPicture(cell, v, PictureOf(spec.pic));
}

#define BASIC(f) offsetof(BasicYear, f)
// Entry c fills cell c + 1, so DrawPct at index 4 lands in cell 5, under Draw%. The size leaves
// out the age and the empty last column. A list that is too short still compiles: its missing
// entries become offset 0 shown as money.
const CellFormat kBasicCells[kBasicResultsColumns - 2] = {
    {BASIC(StartNW), Pic::Money, true},    {BASIC(TotalInc), Pic::Money, true},
    {BASIC(TotalExp), Pic::Money, true},   {BASIC(EndNW), Pic::Money, true},
    {BASIC(DrawPct), Pic::Draw, false},    {BASIC(MonthlyInc), Pic::Money, true},
    {BASIC(YearlyInc), Pic::Money, true},  {BASIC(IntPct), Pic::Tenths, false},
    {BASIC(IntAmt), Pic::Money, true},     {BASIC(TotalInc), Pic::Money, true},
    {BASIC(MonthlyExp), Pic::Money, true}, {BASIC(YearlyExp), Pic::Money, true},
    {BASIC(InfPct), Pic::Tenths, false},     {BASIC(InfAmt), Pic::Money, true},
    {BASIC(TotalExp), Pic::Money, true},
};
#undef BASIC

struct AdvancedColumn {
  const char* full;
  const char* small;
  CellFormat spec;
};

#define ADV(f) offsetof(AdvancedYear, f)
// Column 1, the age, is an integer and handled apart.
const AdvancedColumn kAdvanced[kAdvancedResultsColumns - 1] = {
    {"Start NW$", "Start NW$", {ADV(StartNW), Pic::Money, true}},
    {"Total Inc$ (Then Yearly)", "tyTotInc$", {ADV(tyTotInc), Pic::Money, true}},
    {"Total Exp$ (Then Yearly)", "tyTotExp$", {ADV(tyTotExp), Pic::Money, true}},
    {"End NW$", "End NW$", {ADV(EndNW), Pic::Money, true}},
    {"Draw%", "Draw%", {ADV(DrawPct), Pic::Draw, false}},
    {"Int%", "Int%", {ADV(IntPct), Pic::Pct1, false}},
    {"Inf$", "Inf$", {ADV(InfPct), Pic::Pct1, false}},
    {"Alt Inf%", "Alt Inf%", {ADV(AltInfPct), Pic::Pct1, false}},
    {"Then", "Then", {ADV(InfFactor), Pic::Pct2, false}},
    {"Alt Then", "Alt Then", {ADV(AltInfFactor), Pic::Pct2, false}},
    {"Lump Inc$ (Now Yearly)", "nyLmpI$", {ADV(nyLmpI), Pic::Money, true}},
    {"SocSec$ (Now Monthly)", "nmSoc$", {ADV(nmSoc), Pic::Money, true}},
    {"Work$ (Now Monthly)", "nmWrk$", {ADV(nmWrk), Pic::Money, true}},
    {"Other$ (Now Monthly)", "nmOth$", {ADV(nmOth), Pic::Money, true}},
    {"Lump Exp$ (Now Yearly)", "nyLmpE$", {ADV(nyLmpE), Pic::Money, true}},
    {"Expenses$ (Now Monthly)", "nmExp$", {ADV(nmExp), Pic::Money, true}},
    {"Alt Exp$ (Now Monthly)", "nmAlt$", {ADV(nmAlt), Pic::Money, true}},
    {"Lump Inc$ (Then Yearly)", "tyLmpI$", {ADV(tyLmpI), Pic::Money, true}},
    {"SocSec$ (Now Yearly)", "nySoc$", {ADV(nySoc), Pic::Money, true}},
    {"SocSec$ (Then Monthly)", "tmSoc$", {ADV(tmSoc), Pic::Money, true}},
    {"SocSec$ (Then Yearly)", "tySoc$", {ADV(tySoc), Pic::Money, true}},
    {"Work$ (Now Yearly)", "nyWrk$", {ADV(nyWrk), Pic::Money, true}},
    {"Work$ (Then Monthly)", "tmWrk$", {ADV(tmWrk), Pic::Money, true}},
    {"Work$ (Then Yearly)", "tyWrk$", {ADV(tyWrk), Pic::Money, true}},
    {"Other$ (Now Yearly)", "nyOth$", {ADV(nyOth), Pic::Money, true}},
    {"Other$ (Then Monthly)", "tmOth$", {ADV(tmOth), Pic::Money, true}},
    {"Other$ (Then Yearly)", "tyOth$", {ADV(tyOth), Pic::Money, true}},
    {"Total Inc$ (Now Yearly)", "nyTot$", {ADV(nyTotInc), Pic::Money, true}},
    {"Total Inc$ (Then Yearly)", "tyTot$", {ADV(tyTotInc), Pic::Money, true}},
    {"Lump Exp$ (Then Yearly)", "tyLmpE$", {ADV(tyLmpE), Pic::Money, true}},
    {"Expenses$ (Now Yearly)", "nyExp$", {ADV(nyExp), Pic::Money, true}},
    {"Expenses$ (Then Monthly)", "tmExp$", {ADV(tmExp), Pic::Money, true}},
    {"Expenses$ (Then Yearly)", "tyExp$", {ADV(tyExp), Pic::Money, true}},
    {"Alt Exp$ (Now Yearly)", "nyAlt$", {ADV(nyAlt), Pic::Money, true}},
    {"Alt Exp$ (Then Monthly)", "tmAlt$", {ADV(tmAlt), Pic::Money, true}},
    {"Alt Exp$ (Then Yearly)", "tyAlt$", {ADV(tyAlt), Pic::Money, true}},
    {"Total Exp$ (Now Yearly)", "nyTot$", {ADV(nyTotExp), Pic::Money, true}},
    {"Total Exp$ (Then Yearly)", "tyTot$", {ADV(tyTotExp), Pic::Money, true}},
};
#undef ADV

// Columns count from 1 and the age takes the first, so column c comes from kAdvanced[c - 2].
std::vector<ResultsColumn> MakeAdvancedColumns(bool smallHeaders) {
  std::vector<ResultsColumn> cols;
  cols.reserve(kAdvancedResultsColumns);
  cols.push_back({"Age", AdvancedInitialWidth(1), false});
  for (int c = 2; c <= kAdvancedResultsColumns; ++c) {
    const AdvancedColumn& a = kAdvanced[c - 2];
    int width = AdvancedInitialWidth(c);
    // Money columns follow the header style, for example column 3 is 80 wide with short headers
    // and 170 with long ones. Columns 6 to 11, the percentages and factors, keep their 60 in both.
    if ((c >= 2 && c <= 5) || (c >= 12 && c <= 37)) width = smallHeaders ? 80 : 170;
    cols.push_back({smallHeaders ? a.small : a.full, width, false});
  }
  return cols;
}

// The listed ages in list order; ages outside the table are never read.
template <class Fn>
void ForListedAges(int32_t ageNow, int32_t zeroYear, bool reverse, Fn fn) {
  // Both ends are clamped to the table and both are listed: ages 65 to 120 give 65 to 100. If
  // zeroYear lies below the first age, fn is not called and the caller gets no rows.
  const int first = ageNow < 0 ? 0 : ageNow;
  const int last = zeroYear < kLastAge ? zeroYear : kLastAge;
  if (reverse) {
    // The index must be signed, since with first at 0 the loop ends by reaching -1.
    for (int a = last; a >= first; --a) fn(a);
  } else {
    for (int a = first; a <= last; ++a) fn(a);
  }
}

// The longest 32-bit value takes 11 characters with its sign, so the buffer suffices and the
// conversion result needs no error check.
void AppendInt(std::string& out, int v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

// The last column has no header and no field behind it; its cell stays empty in every row.
const std::vector<ResultsColumn>& BasicResultsColumns() {
  static const std::vector<ResultsColumn> cols = {
      {"Age", 50, false},         {"Start NW", 80, true},     {"Total Inc$", 80, true},
      {"Total Exp$", 80, true},   {"End NW", 80, true},       {"Draw%", 60, true},
      {"Monthly Inc$", 90, true}, {"Yearly Inc$", 80, true},  {"Int%", 60, true},
      {"Int$", 60, true},         {"Total Inc$", 80, true},   {"Monthly Exp$", 90, true},
      {"Yearly Exp$", 80, true},  {"Inf%", 60, true},         {"Inf$", 60, true},
      {"Total Exp$", 80, true},   {"", 2000, true},
  };
  return cols;
}

// The first call builds both lists, whichever is asked for, and later calls return references to
// the same two.
const std::vector<ResultsColumn>& AdvancedResultsColumns(bool smallHeaders) {
  static const std::vector<ResultsColumn> small = MakeAdvancedColumns(true);
  static const std::vector<ResultsColumn> full = MakeAdvancedColumns(false);
  return smallHeaders ? small : full;
}

// Here col counts from 1, unlike the cell indexes; a number outside 1 to 11 gets 180.
int AdvancedInitialWidth(int col) {
  if (col == 1) return 50;
  if (col >= 2 && col <= 5) return 80;
  if (col >= 6 && col <= 11) return 60;
  return 180;
}

// Only reads the record, so the calculation must have run before.
std::vector<ResultsRow> BasicResultsRows(const BasicPlanRecord& B, ResultsOptions options) {
  std::vector<ResultsRow> rows;
  const int32_t retAge = B.RetAge;
  // The clamped ages can give no more rows than this, so the vector does not reallocate while it
  // fills.
  rows.reserve(kLastAge + 1);
  ForListedAges(B.AgeNow, B.ZeroYear, options.reverse, [&](int a) {
    ResultsRow& row = rows.emplace_back();
    row.age = a;
    // The retirement age itself belongs to the later class: with 65, row 64 is before and row 65
    // is from retirement.
    row.rowClass = a < retAge ? RowClass::BeforeRetirement : RowClass::FromRetirement;
    // Sized to the full column count first, so that blank cells still hold their place under the
    // headers.
    row.cells.resize(kBasicResultsColumns);
    AppendInt(row.cells[0], a);
    const BasicYear& y = B.Years[a];
    for (int c = 0; c < kBasicResultsColumns - 2; ++c)
      AppendCell(row.cells[c + 1], FieldAt(&y, kBasicCells[c].offset), kBasicCells[c], options.dollarK);
  });
  return rows;
}

std::vector<ResultsRow> AdvancedResultsRows(const AdvancedPlanRecord& A, ResultsOptions options) {
  std::vector<ResultsRow> rows;
  const int32_t retAge = A.RetAge;
  rows.reserve(kLastAge + 1);
  static const Picture kAgePicture = ParsePicture("##,###,##0");
  ForListedAges(A.AgeNow, A.ZeroYear, options.reverse, [&](int a) {
    ResultsRow& row = rows.emplace_back();
    row.age = a;
    row.rowClass = a < retAge ? RowClass::BeforeRetirement : RowClass::FromRetirement;
    row.cells.resize(kAdvancedResultsColumns);
    const AdvancedYear& y = A.Years[a];
    // The text is taken from the record's own Age field, whereas row.age and the row class use the
    // loop index.
    AppendPicture(row.cells[0], y.Age, kAgePicture);
    // Each field lands one cell to the right of its table index, because cell 0 holds the age.
    for (int c = 0; c < kAdvancedResultsColumns - 1; ++c)
      AppendCell(row.cells[c + 1], FieldAt(&y, kAdvanced[c].spec.offset), kAdvanced[c].spec,
                 options.dollarK);
  });
  return rows;
}

}  // namespace fundscape
