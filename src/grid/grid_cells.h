// SPDX-License-Identifier: GPL-3.0-or-later
// The cells of a grid: text, colour marks, palette, shade and format, rows and
// columns counted from 1. GridData is the one store; the grid widget shows a
// GridData and MemoryGrid is one without a widget, so the two cannot differ.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/plan_cells.h"

namespace fundscape {

struct GridPos {
  int row = 0;  // 0: no current cell
  int col = 0;
  bool operator==(const GridPos&) const = default;
};

// Told about changes so that a view can follow. Row numbers are 1-based.
class GridObserver {
 public:
  virtual ~GridObserver() = default;
  virtual void CellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) = 0;
  virtual void BeforeRowsInserted(int first, int last) = 0;
  virtual void AfterRowsInserted() = 0;
  virtual void BeforeRowsRemoved(int first, int last) = 0;
  virtual void AfterRowsRemoved() = 0;
};

inline constexpr int kPaletteSize = 16;
inline constexpr int kFormatFields = 9;
inline constexpr int kFormatBackground = 6;  // the seventh field: background of unmarked cells

class GridData : public GridCells {
 public:
  GridData(int rows, int cols);

  int Rows() const { return static_cast<int>(rows_.size()); }
  int Cols() const { return cols_; }
  bool InRange(int row, int col) const { return row >= 1 && row <= Rows() && col >= 1 && col <= cols_; }

  // GRID_GET and GRID_PUT. A put without redraw waits for GridRepaint.
  std::string GetCell(int row, int col) const override;
  const std::string& CellText(int row, int col) const;  // empty outside the grid
  void PutCell(int row, int col, const std::string& text) override { PutCell(row, col, text, false); }
  void PutCell(int row, int col, const std::string& text, bool redraw);
  // Changes each time the cell's text is put, so a view can cache what it shows.
  uint64_t CellStamp(int row, int col) const;

  // Every cell empty; colour marks stay.
  void ClearAll() override;
  void GridClearAll() { ClearAll(); }
  // Everything shown again.
  void GridRepaint();

  // Rows at `row` (the rows below move down), after the last row, or removed
  // (the rows below move up). New rows are empty and carry the colour marks of
  // the row beside them, so a column keeps its colour from top to bottom.
  void GridInsertRows(int count, int row);
  void GridAppendRows(int count);
  void GridDeleteRows(int first, int last);

  void GridSetShade(int32_t colour);
  int32_t Shade() const { return shade_; }
  void GridSetPalette(int index, int32_t colour);
  int32_t PaletteColour(int index) const;
  // The cell is drawn in palette entry `index`; 0 unmarks it.
  void GridSetCellColour(int row, int col, int index);
  int CellColourIndex(int row, int col) const;
  void GridSetFormat(const std::array<int32_t, kFormatFields>& fields);
  const std::array<int32_t, kFormatFields>& Format() const { return format_; }
  // The colour a cell is drawn in: its palette entry, else the format's background.
  int32_t CellBackground(int row, int col) const;

  // GridCurrentCell; the view keeps it up to date. Outside the grid: no cell.
  GridPos GridCurrentCell() const { return current_; }
  void SetCurrentCell(int row, int col);

  void SetObserver(GridObserver* observer) { observer_ = observer; }

 private:
  struct Cell {
    std::string text;
    uint64_t stamp = 0;
    uint8_t colour = 0;
  };
  using Row = std::vector<Cell>;

  Row NewRowLike(const Row* neighbour) const;
  void ClampCurrent();

  int cols_;
  std::vector<Row> rows_;
  std::array<int32_t, kPaletteSize> palette_{};
  std::array<int32_t, kFormatFields> format_{};
  int32_t shade_ = 0xFFFFFF;
  GridPos current_{};
  uint64_t nextStamp_ = 1;
  GridObserver* observer_ = nullptr;
};

// The Advanced Plan's 100 rows and 12 columns without a widget.
class MemoryGrid final : public GridData {
 public:
  MemoryGrid() : GridData(kGridRows, kGridCols) {}
};

}  // namespace fundscape
