// SPDX-License-Identifier: GPL-3.0-or-later
// The one recalculation of a plan: its inputs into the record when the caller
// has new ones, the projection, and the texts its results views show. Every
// caller runs it, the window and the command-line report alike; what the
// window shows afterwards follows from the result.
#pragma once

#include <cstdint>
#include <vector>

#include "model/basic_inputs.h"
#include "model/plan_cells.h"
#include "model/plan_extension.h"
#include "model/plan_records.h"
#include "model/results_table.h"

namespace fundscape {

enum class PlanKind { Basic, Advanced };

struct BasicRecalculation {
  uint32_t corrected = 0;  // BasicBox bits of the panel texts GetBasicInputs rewrote
  BasicThenTexts then;     // the two Then boxes
  std::vector<ResultsRow> rows;
};

struct AdvancedRecalculation {
  std::vector<ResultsRow> rows;
};

// With `panel`, its texts are read into B first and corrected in place (the
// pipeline); without, B already holds the inputs (a loaded or reset plan).
BasicRecalculation RecalculateBasic(BasicPlanRecord& B, BasicPanelTexts* panel, ResultsOptions view,
                                    const ProjectionTerms& terms = {});

// With `lines`, the grid's lines are read into A first; without, A already
// holds them (a loaded plan, an example).
AdvancedRecalculation RecalculateAdvanced(AdvancedPlanRecord& A, const GridCells* lines, ResultsOptions view,
                                          const ProjectionTerms& terms = {});

// What the window tells its parts once records were recalculated: the texts
// of each plan that was (null for one that was not), and whether the tables
// keep their scroll place (a recalculation of the same plan) or go to the top
// (a plan newly loaded).
struct PlanRecalculated {
  const BasicRecalculation* basic = nullptr;
  const AdvancedRecalculation* advanced = nullptr;
  bool keepPlace = true;
  // The records hold another plan than the one on display before (Open, New,
  // an example, a wizard, Undo or Redo of one): nothing derived from the old
  // one may be shown beside it.
  bool replaced = false;
};

}  // namespace fundscape
