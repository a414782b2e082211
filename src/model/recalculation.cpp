// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/recalculation.h"

#include "model/advanced_calc.h"
#include "model/advanced_inputs.h"
#include "model/basic_calc.h"

namespace fundscape {

// Carries each recalculation through in a fixed order: inputs into the record, then the
// calculation, then the display texts. The order matters because the texts are formatted from
// fields the calculation writes to that same record.
BasicRecalculation RecalculateBasic(BasicPlanRecord& B, BasicPanelTexts* panel, ResultsOptions view,
                                    const ProjectionTerms& terms) {
  BasicRecalculation out;
  if (panel != nullptr) out.corrected = GetBasicInputs(B, *panel);
  CalculateBasic(B, terms);
  out.then = GetBasicThenTexts(B);
  out.rows = BasicResultsRows(B, view);
  return out;
}

AdvancedRecalculation RecalculateAdvanced(AdvancedPlanRecord& A, const GridCells* lines, ResultsOptions view,
                                          const ProjectionTerms& terms) {
  AdvancedRecalculation out;
  if (lines != nullptr) GetAdvancedInputs(A, *lines);
  CalculateAdvanced(A, terms);
  // The rows hold formatted text, so a later change to A shows only after another run.
  out.rows = AdvancedResultsRows(A, view);
  return out;
}

}  // namespace fundscape
