// SPDX-License-Identifier: GPL-3.0-or-later
// What the wizard's one-time pages need of a grid: its cells, its current
// row, its repaint, and the user's edits and menu choices.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

class QWidget;

namespace fundscape {

class GridCells;

class WizardGrid {
 public:
  virtual ~WizardGrid() = default;

  virtual QWidget* Widget() = 0;
  virtual GridCells& Cells() = 0;
  virtual int CurrentRow() const = 0;  // 1-based; 0 without a current cell
  virtual void Repaint() = 0;
  virtual void SetShade(int colour) = 0;

  // Once per cell the user changed; not for the program's own puts.
  std::function<void()> cellChanged;
  // The context-menu item's 1-based position, separators counted.
  std::function<void(int item)> menuChosen;
};

// A grid made from its creation string ("r3/c3/j1Desc,Age,.../m1.../x15,...").
std::unique_ptr<WizardGrid> CreateWizardGrid(std::string_view creation, QWidget* parent);

}  // namespace fundscape
