// SPDX-License-Identifier: GPL-3.0-or-later
// A grid's cells as an item model: model row r and column c are the grid's
// row r + 1 and column c + 1; the row numbers are the vertical heading. The
// texts come from the one GridData; what is shown is cached per cell until the
// cell's stamp changes, so painting allocates nothing.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "grid/grid_cells.h"

namespace fundscape {

class GridModel final : public QAbstractTableModel, private GridObserver {
  Q_OBJECT

 public:
  GridModel(GridData& cells, std::vector<std::string> headings, QObject* parent = nullptr);
  ~GridModel() override;

  GridData& Cells() { return cells_; }

  // A change made by the user: the cell takes the text, as the commit filter
  // leaves it, and userEdited tells of it when the text is new. True when the
  // cell changed.
  bool PutByUser(int row, int col, const QString& text);
  // Decides what a user's text for a cell becomes; false refuses it, and the
  // cell keeps its text.
  using CommitFilter = std::function<bool(int row, int col, std::string& text)>;
  void SetCommitFilter(CommitFilter filter) { filter_ = std::move(filter); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void userEdited(int row, int col);  // 1-based
  // The grid's current cell was set apart from the view (1-based; 0: none).
  void currentCellSet(int row, int col);

 private:
  void CellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) override;
  void BeforeRowsInserted(int first, int last) override;
  void AfterRowsInserted() override;
  void BeforeRowsRemoved(int first, int last) override;
  void AfterRowsRemoved() override;
  void CurrentCellSet(GridPos at) override { emit currentCellSet(at.row, at.col); }

  const QString& ShownText(int row, int col) const;

  struct Shown {
    uint64_t stamp = 0;
    QString text;
  };

  GridData& cells_;
  CommitFilter filter_;
  std::vector<QString> headings_;
  mutable std::vector<Shown> shown_;
};

}  // namespace fundscape
