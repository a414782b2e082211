// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/grid_cells.h"

#include <algorithm>

namespace fundscape {

namespace {
// Stores a grid's cells row by row, with positions counted from 1 outside and from 0 in the
// vectors. A read outside the grid gives an empty text or 0, and a put there is ignored. Inserting
// and deleting rows tell the observer before and after the change, then put the current cell back.
// Putting or clearing text takes the next stamp from one shared counter. This empty string is what
// CellText refers to outside the grid, so it must outlive the call.
const std::string kNoText;
constexpr int32_t kWhite = 0xFFFFFF;
}  // namespace

GridData::GridData(int rows, int cols) : cols_(std::max(0, cols)) {
  rows_.assign(static_cast<std::size_t>(std::max(0, rows)), Row(static_cast<std::size_t>(cols_)));
  // Unmarked cells are white until a format says otherwise.
  format_[kFormatBackground] = kWhite;
  if (Rows() > 0 && cols_ > 0) current_ = {1, 1};
}

std::string GridData::GetCell(int row, int col) const { return CellText(row, col); }

const std::string& GridData::CellText(int row, int col) const {
  // The reference returned below points into the store, so it must not be kept across an insert or
  // delete of rows.
  if (!InRange(row, col)) return kNoText;
  return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)].text;
}

void GridData::PutCell(int row, int col, const std::string& text, bool redraw) {
  if (!InRange(row, col)) return;
  Cell& cell = rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
  cell.text = text;
  cell.stamp = nextStamp_++;
  if (redraw && observer_ != nullptr) observer_->CellsChanged(row, col, row, col);
}

void GridData::ClearAll() {
  for (Row& row : rows_) {
    for (Cell& cell : row) {
      // Cells already empty keep their stamp, as what they show has not changed. The observer is
      // not told; GridRepaint does that.
      if (cell.text.empty()) continue;
      cell.text.clear();
      cell.stamp = nextStamp_++;
    }
  }
}

void GridData::GridRepaint() {
  if (observer_ != nullptr && Rows() > 0 && cols_ > 0) observer_->CellsChanged(1, 1, Rows(), cols_);
}

GridData::Row GridData::NewRowLike(const Row* neighbour) const {
  Row row(static_cast<std::size_t>(cols_));
  if (neighbour != nullptr) {
    for (std::size_t c = 0; c < row.size(); ++c) row[c].colour = (*neighbour)[c].colour;
  }
  return row;
}

void GridData::GridInsertRows(int count, int row) {
  // Rows() + 1 is allowed and means after the last row, which is what GridAppendRows passes.
  if (count <= 0 || row < 1 || row > Rows() + 1) return;
  const auto at = static_cast<std::size_t>(row - 1);
  // The neighbour is the row now at that place, the last row when appending, or none in an empty
  // grid.
  const Row* beside = at < rows_.size() ? &rows_[at] : (rows_.empty() ? nullptr : &rows_.back());
  // Built before the insert, because growing rows_ can leave the pointer to the neighbour
  // dangling.
  const Row fresh = NewRowLike(beside);
  // Remembered before the observer hears of the change, since a view may move the current cell
  // while it follows.
  const GridPos kept = current_;
  if (observer_ != nullptr) observer_->BeforeRowsInserted(row, row + count - 1);
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(count), fresh);
  // The copies all carry stamp 0, so each new cell gets one of its own.
  for (int r = row; r < row + count; ++r)
    for (Cell& cell : rows_[static_cast<std::size_t>(r - 1)]) cell.stamp = nextStamp_++;
  if (observer_ != nullptr) observer_->AfterRowsInserted();
  RestoreCurrent(kept);
}

void GridData::GridAppendRows(int count) { GridInsertRows(count, Rows() + 1); }

void GridData::GridDeleteRows(int first, int last) {
  first = std::max(first, 1);
  // A range partly outside is trimmed: rows 95 to 200 of 100 removes 95 to 100.
  last = std::min(last, Rows());
  if (first > last) return;
  const GridPos kept = current_;
  if (observer_ != nullptr) observer_->BeforeRowsRemoved(first, last);
  rows_.erase(rows_.begin() + (first - 1), rows_.begin() + last);
  if (observer_ != nullptr) observer_->AfterRowsRemoved();
  RestoreCurrent(kept);
}

void GridData::GridSetShade(int32_t colour) { shade_ = colour; }

void GridData::GridSetPalette(int index, int32_t colour) {
  if (index >= 0 && index < kPaletteSize) palette_[static_cast<std::size_t>(index)] = colour;
}

int32_t GridData::PaletteColour(int index) const {
  return index >= 0 && index < kPaletteSize ? palette_[static_cast<std::size_t>(index)] : 0;
}

void GridData::GridSetCellColour(int row, int col, int index) {
  if (!InRange(row, col) || index < 0 || index >= kPaletteSize) return;
  rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)].colour = static_cast<uint8_t>(index);
}

int GridData::CellColourIndex(int row, int col) const {
  if (!InRange(row, col)) return 0;
  return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)].colour;
}

void GridData::GridSetFormat(const std::array<int32_t, kFormatFields>& fields) { format_ = fields; }

int32_t GridData::CellBackground(int row, int col) const {
  const int index = CellColourIndex(row, col);
  // Index 0 means unmarked, so palette entry 0 is never used to draw a cell.
  return index != 0 ? PaletteColour(index) : format_[kFormatBackground];
}

void GridData::SetCurrentCell(int row, int col) {
  const GridPos next = InRange(row, col) ? GridPos{row, col} : GridPos{};
  if (next == current_) return;
  current_ = next;
  if (observer_ != nullptr) observer_->CurrentCellSet(current_);
}

// The row number is kept, not the row's content. The observer is told even when the position is
// the same, unlike in SetCurrentCell.
void GridData::RestoreCurrent(GridPos kept) {
  current_ = kept;
  ClampCurrent();
  if (observer_ != nullptr) observer_->CurrentCellSet(current_);
}

void GridData::ClampCurrent() {
  // With 100 rows and the current cell in row 100, removing rows 91 to 100 moves it to row 90.
  // With no rows left it becomes no cell.
  if (current_.row > Rows()) current_.row = Rows();
  if (current_.row < 1) current_ = {};
}

}  // namespace fundscape
