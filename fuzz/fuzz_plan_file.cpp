// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary plan-file bytes through loading, the reload sequence with both
// projections and both results tables, the grid fill and read-back, the sort,
// the summary and the report tool's JSON and CSV.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/summary_report.h"
#include "fuzz_support.h"
#include "model/advanced_calc.h"
#include "model/advanced_inputs.h"
#include "model/projection_invariants.h"
#include "storage/plan_file.h"
#include "app/plan_files.h"
#include "tools/report/report_output.h"

namespace fundscape::fuzz {
namespace {

void CheckProjections(const AppState& state) {
  const std::string basic = testing::BasicProjectionFault(state.B);
  FUZZ_CHECK(basic.empty(), basic);
  const std::string advanced = testing::AdvancedProjectionFault(state.A);
  FUZZ_CHECK(advanced.empty(), advanced);
}

// Showing a loaded plan in the panel and reading the panel back at the next
// recalculation keeps every value that needs no correction.
void CheckPanelKeepsValues(const BasicPlanRecord& B, const BasicPanelTexts& shown) {
  BasicPanelTexts texts = shown;
  BasicPlanRecord back = B;
  GetBasicInputs(back, texts);
  const double before[] = {B.CurrentNW,   B.PreSavings, B.PreInterest,  B.PreInflation, B.RetFixedNW,
                           B.RetIncome,   B.RetExpenses, B.RetInterest, B.RetInflation};
  const double after[] = {back.CurrentNW, back.PreSavings, back.PreInterest, back.PreInflation,
                          back.RetFixedNW, back.RetIncome, back.RetExpenses, back.RetInterest,
                          back.RetInflation};
  for (std::size_t i = 0; i < std::size(before); ++i) {
    if (std::isfinite(before[i]) && before[i] >= 0) {
      FUZZ_CHECK(after[i] == before[i], "panel field " + std::to_string(i) + " lost its value");
    }
  }
}

void CheckRows(const std::vector<ResultsRow>& rows, std::size_t columns) {
  for (const auto& row : rows) FUZZ_CHECK(row.cells.size() == columns, "row of another width");
}

}  // namespace
}  // namespace fundscape::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace fundscape;
  static fuzz::MemoryFile file;

  auto state = std::make_unique<AppState>();
  file.Fill(data, size);
  const PlanReadResult read = ReadPlanFile(file.path(), state->B, state->A);
  FUZZ_CHECK(size != kPlanFileSize || read == PlanReadResult::Ok, "a plan file of the right size refused");
  FUZZ_CHECK(read != PlanReadResult::Ok || size >= kPlanFileSize, "a short file read as a plan");
  if (read != PlanReadResult::Ok) fuzz::RecordsFromBytes(data, size, state->B, state->A);
  state->B.ChangedFlag = 0;
  state->tempB = state->B;
  state->tempA = state->A;

  const uint8_t view = size > 0 ? data[0] : 0;
  state->settings.DollarK = (view & 1) != 0 ? 1 : 0;
  state->settings.Reverse = (view & 2) != 0 ? 1 : 0;
  fuzz::CoreWindow window(*state);
  ReloadSequence(*state, window);
  fuzz::CheckProjections(*state);
  fuzz::CheckPanelKeepsValues(state->B, window.panel);
  fuzz::CheckRows(window.basicRows, kBasicResultsColumns);
  fuzz::CheckRows(window.advancedRows, kAdvancedResultsColumns);

  // Reloading the plan gives the same projection: nothing in it depends on the previous state.
  const std::string image = RecordImage(state->B, state->A);
  ReloadSequence(*state, window);
  FUZZ_CHECK(RecordImage(state->B, state->A) == image, "a second reload changed the plan");

  // The grid read back into the record, and the Sort command's refill.
  GetAdvancedInputs(state->A, *state->grid);
  CalculateAdvanced(state->A);
  fuzz::CheckProjections(*state);
  AdvancedResultsRows(state->A, {});
  BubbleSort(state->A.Lines);
  LoadSorted(state->A, *state->grid);
  GetAdvancedInputs(state->A, *state->grid);
  CalculateAdvanced(state->A);
  fuzz::CheckProjections(*state);

  for (int basicCalc : {1, 0}) {
    state->settings.BasicCalc = basicCalc;
    SummaryReportText(*state, FileChanged(*state) == 1);
  }

  report::PlanJson(state->B, state->A);
  const bool small = (view & 4) != 0;
  report::ResultsCsv(window.basicRows, report::Table::Basic, small);
  report::ResultsCsv(window.advancedRows, report::Table::Advanced, small);
  return 0;
}
