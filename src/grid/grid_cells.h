// SPDX-License-Identifier: GPL-3.0-or-later
// Cell access to the Advanced Plan grid: 100 rows and 12 columns of text,
// rows and columns counted from 1. The grid widget implements it; MemoryGrid
// stands in for it in the core and in tests.
#pragma once

#include <array>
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

class MemoryGrid final : public GridCells {
 public:
  std::string GetCell(int row, int col) const override {
    return InRange(row, col) ? cells_[Index(row, col)] : std::string();
  }
  void PutCell(int row, int col, const std::string& text) override {
    if (InRange(row, col)) cells_[Index(row, col)] = text;
  }
  void ClearAll() override {
    for (auto& c : cells_) c.clear();
  }

 private:
  static bool InRange(int row, int col) {
    return row >= 1 && row <= kGridRows && col >= 1 && col <= kGridCols;
  }
  static std::size_t Index(int row, int col) {
    return static_cast<std::size_t>((row - 1) * kGridCols + (col - 1));
  }
  std::array<std::string, kGridRows * kGridCols> cells_{};
};

}  // namespace fundscape
