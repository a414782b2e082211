// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a results table as an item model: the cell texts come ready
// from the core; the row colour is looked up while the row is painted, so a
// new colour shows on the next repaint.
#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "model/results_table.h"
#include "storage/settings_vars.h"

namespace fundscape {

class ResultsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  ResultsModel(const SettingsVars& settings, QObject* parent = nullptr);

  void SetColumns(const std::vector<ResultsColumn>& columns);
  // Copied into the rows held, whose texts keep their storage: a refill
  // of the same ages allocates next to nothing.
  void SetRows(const std::vector<ResultsRow>& rows);

  const std::vector<ResultsColumn>& Columns() const { return columns_; }
  const std::vector<ResultsRow>& Rows() const { return rows_; }
  int RowOfAge(int age) const;  // -1 when the age is not listed

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const SettingsVars& settings_;
  std::vector<ResultsColumn> columns_;
  std::vector<ResultsRow> rows_;
};

}  // namespace fundscape
