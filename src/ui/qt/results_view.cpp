// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/results_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

#include "ui/qt/results_view_model.h"

namespace fundscape {

namespace {

bool RunsUp(const std::vector<ResultsRow>& rows) {
  return rows.size() < 2 || rows.front().age <= rows.back().age;
}

}  // namespace

ResultsView::ResultsView(int id, const SettingsVars& settings, QWidget* parent)
    : QTableView(parent), id_(id), model_(new ResultsModel(settings, this)) {
  setObjectName(QStringLiteral("c%1").arg(id));
  setModel(model_);
  setShowGrid(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShadow(QFrame::Sunken);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setMinimumSectionSize(0);

  // The selection stays visible, in the same colours, when the table has no focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
}

void ResultsView::SetColumns(const std::vector<ResultsColumn>& columns) {
  model_->SetColumns(columns);
  for (std::size_t c = 0; c < columns.size(); ++c)
    horizontalHeader()->resizeSection(static_cast<int>(c), columns[c].width);
}

void ResultsView::Fill(const std::vector<ResultsRow>& rows, Placement placement) {
  // After a change of order the age that was on top is at the other end:
  // the table starts at its first row instead.
  const bool reordered = !model_->Rows().empty() && RunsUp(model_->Rows()) != RunsUp(rows);
  const int topAge = placement == Placement::Keep && !reordered ? TopAge() : -1;
  const int selectedAge = placement == Placement::Keep ? SelectedAge() : -1;
  const int xScroll = horizontalScrollBar()->value();

  // Nothing is painted between emptying the table and placing it again. While
  // a parent holds back painting (the tab control switching pages) nothing
  // paints anyway, and turning it off here would outlast the parent's hold.
  const bool paints = updatesEnabled();
  if (paints) setUpdatesEnabled(false);
  model_->SetRows(rows);
  const int selectedRow = selectedAge >= 0 ? model_->RowOfAge(selectedAge) : -1;
  if (selectedRow >= 0) {
    selectionModel()->setCurrentIndex(model_->index(selectedRow, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  updateGeometries();  // the scroll range of the new rows
  const int topRow = topAge >= 0 ? model_->RowOfAge(topAge) : -1;
  if (topRow >= 0) {
    verticalScrollBar()->setValue(topRow);
    horizontalScrollBar()->setValue(xScroll);
  } else {
    verticalScrollBar()->setValue(0);
    if (placement == Placement::Top) horizontalScrollBar()->setValue(0);
  }
  if (paints) setUpdatesEnabled(true);
}

void ResultsView::RepaintRows() { viewport()->update(); }

int ResultsView::TopAge() const {
  const int r = rowAt(0);
  if (r < 0 || r >= static_cast<int>(model_->Rows().size())) return -1;
  return model_->Rows()[static_cast<std::size_t>(r)].age;
}

int ResultsView::SelectedAge() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  if (rows.isEmpty()) return -1;
  const int r = rows.first().row();
  if (r < 0 || r >= static_cast<int>(model_->Rows().size())) return -1;
  return model_->Rows()[static_cast<std::size_t>(r)].age;
}

}  // namespace fundscape
