// SPDX-License-Identifier: GPL-3.0-or-later
// A results table (516 Basic, 515 Advanced): report style with grid lines and
// one whole row selected at a time.
#pragma once

#include <QTableView>

#include <vector>

#include "model/results_table.h"
#include "storage/settings_vars.h"

namespace fundscape {

class ResultsModel;

class ResultsView : public QTableView {
  Q_OBJECT

 public:
  // How a refill places the table: a recalculation of the same plan keeps
  // the top visible age and the selected age; a new or loaded plan starts at
  // the top with nothing selected.
  enum class Placement { Keep, Top };

  ResultsView(int id, const SettingsVars& settings, QWidget* parent = nullptr);

  int Id() const { return id_; }
  ResultsModel* Model() const { return model_; }

  // Headings, widths and alignment, in column order.
  void SetColumns(const std::vector<ResultsColumn>& columns);
  void Fill(const std::vector<ResultsRow>& rows, Placement placement);

  // Repaints the rows, so that changed row colours show at once.
  void RepaintRows();

  int TopAge() const;       // the age of the first visible row, -1 when empty
  int SelectedAge() const;  // -1 when nothing is selected

 private:
  int id_;
  ResultsModel* model_;
};

}  // namespace fundscape
