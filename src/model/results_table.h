// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the two results tables: headings, widths and one row of cell
// texts per listed age. The list views show them as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/plan_records.h"

namespace fundscape {

struct ResultsColumn {
  std::string heading;
  int width = 0;  // pixels
  bool rightAligned = false;
};

// Which of the two row colours a row takes: "cLVlo" before the retirement
// age, "cLVhi" from it on.
enum class RowClass { BeforeRetirement, FromRetirement };

struct ResultsRow {
  int age = 0;
  RowClass rowClass = RowClass::BeforeRetirement;
  std::vector<std::string> cells;  // one per column
};

struct ResultsOptions {
  bool dollarK = false;  // "DollarK": money columns in thousands
  bool reverse = false;  // "Reverse": from age 100 down to the current age
};

inline constexpr int kBasicResultsColumns = 17;     // the last one an empty filler
inline constexpr int kAdvancedResultsColumns = 39;

// The Basic table's 17 columns, the filler last (empty heading, width 2000).
const std::vector<ResultsColumn>& BasicResultsColumns();
// The Advanced table's 39 columns with short or full headings and the widths
// that go with them; all left-aligned.
const std::vector<ResultsColumn>& AdvancedResultsColumns(bool smallHeaders);
// The Advanced table's widths before the headings are first set.
int AdvancedInitialWidth(int col);  // col 1..39

// Rows for the ages from AgeNow to 100 (or back) that are not above ZeroYear.
std::vector<ResultsRow> BasicResultsRows(const BasicPlanRecord& B, ResultsOptions options);
std::vector<ResultsRow> AdvancedResultsRows(const AdvancedPlanRecord& A, ResultsOptions options);

}  // namespace fundscape
