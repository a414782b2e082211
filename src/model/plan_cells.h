// SPDX-License-Identifier: GPL-3.0-or-later
// The cells the Advanced Plan lines are read from and shown in, rows and
// columns counted from 1. The grid implements it; the model needs no more.
#pragma once

#include <string>

namespace fundscape {

inline constexpr int kGridRows = 100;
inline constexpr int kGridCols = 12;

class GridCells {
 public:
  virtual ~GridCells() = default;
  virtual std::string GetCell(int row, int col) const = 0;
  virtual void PutCell(int row, int col, const std::string& text) = 0;
  virtual void ClearAll() = 0;
};

}  // namespace fundscape
