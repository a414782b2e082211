// SPDX-License-Identifier: GPL-3.0-or-later
// What the plan procedures (the file commands, the grid's row operations)
// need from the main window. The window's plan controller implements it;
// tests stand in for it.
#pragma once

#include <string>
#include <vector>

#include "model/recalculation.h"

namespace fundscape {

class PlanWindow {
 public:
  virtual ~PlanWindow() = default;

  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetStatus(const std::string& text) = 0;  // the status bar's one part

  // Basic record -> input panel, after a whole plan was loaded or created.
  virtual void LoadBasicInputs() = 0;

  // Records were recalculated (RecalculateBasic, RecalculateAdvanced): every
  // part that shows them follows, in the window's stated order.
  virtual void Recalculated(const PlanRecalculated& what) = 0;

  // The recalculation pipeline of the plan on display, inputs read first.
  virtual void RebuildAll() = 0;

  // A value typed into a field or a grid cell but not yet confirmed by leaving
  // it would be missing from a save or a change test: take every such edit
  // into the records (the window recalculates where one was open).
  virtual void CommitPendingEdits() = 0;

  // The texts of the Advanced results table's first column ("Age"), by row.
  virtual std::vector<std::string> ResultsAgeTexts() const = 0;
  // Gives the results table the focus and selects these rows (0-based) in
  // addition to any selected before, each scrolled into view.
  virtual void SelectResultsRows(const std::vector<int>& rows) = 0;
};

}  // namespace fundscape
