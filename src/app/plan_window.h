// SPDX-License-Identifier: GPL-3.0-or-later
// What the file procedures need from the main window. The window implements it;
// tests stand in for it.
#pragma once

#include <string>

namespace fundscape {

class PlanWindow {
 public:
  virtual ~PlanWindow() = default;

  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetStatus(const std::string& text) = 0;  // the status bar's one part

  // The display steps of the reload sequence; the calculations run in the core.
  virtual void LoadBasicInputs() = 0;  // Basic record -> input panel
  virtual void LoadBasicResults() = 0;
  virtual void LoadAdvancedResults() = 0;
  virtual void GridRepaint() = 0;
  virtual void DrawChart() = 0;

  // A value typed into a field or a grid cell but not yet confirmed by leaving
  // it would be missing from a save or a change test: take every such edit
  // into the records (the window recalculates where one was open).
  virtual void CommitPendingEdits() = 0;
};

}  // namespace fundscape
