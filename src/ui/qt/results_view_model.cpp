// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/results_view_model.h"

#include "platform/qt/qt_colors.h"

namespace fundscape {

// Holds the headings and rows of a results table and answers the view's questions about them.
// SetColumns and SetRows first announce a change of size at the end of the table, then copy the
// new contents in and signal them, after which the view fetches texts, alignment and colours
// through data and headerData. The settings are kept by reference, so they must outlive the model.
ResultsModel::ResultsModel(const SettingsVars& settings, QObject* parent)
    : QAbstractTableModel(parent), settings_(settings) {}

void ResultsModel::SetColumns(const std::vector<ResultsColumn>& columns) {
  const int before = static_cast<int>(columns_.size());
  const int after = static_cast<int>(columns.size());
  if (after < before) {
    // Both ends are inclusive: going from 12 columns to 10 removes 10 to 11. Columns that stay
    // keep their header sections, and with them their widths.
    beginRemoveColumns(QModelIndex(), after, before - 1);
    columns_.resize(columns.size());
    endRemoveColumns();
  } else if (after > before) {
    beginInsertColumns(QModelIndex(), before, after - 1);
    columns_.resize(columns.size());
    endInsertColumns();
  }
  // The resize only set the count; this brings in the new headings and alignments, so the header
  // signal has to come after it.
  columns_ = columns;
  if (after > 0) emit headerDataChanged(Qt::Horizontal, 0, after - 1);
}

// Rows are taken away or added at the end and the rest reported as changed:
// a reset would also forget the header's column widths.
void ResultsModel::SetRows(const std::vector<ResultsRow>& rows) {
  const int before = static_cast<int>(rows_.size());
  const int after = static_cast<int>(rows.size());
  if (after < before) {
    beginRemoveRows(QModelIndex(), after, before - 1);
    // The resize sits between the begin and end calls because views read the new count when the
    // end call signals them.
    rows_.resize(static_cast<std::size_t>(after));
    endRemoveRows();
  } else if (after > before) {
    // Growing from 35 rows to 40 announces rows 35 to 39. They are blank until the assignment
    // below, and the dataChanged signal covers them.
    beginInsertRows(QModelIndex(), before, after - 1);
    rows_.resize(static_cast<std::size_t>(after));
    endInsertRows();
  }
  rows_ = rows;
  // Without a row and a column there is no valid corner index to report.
  if (after > 0 && !columns_.empty())
    emit dataChanged(index(0, 0), index(after - 1, static_cast<int>(columns_.size()) - 1));
}

// Searches from the top, so the first row wins if an age occurs twice.
int ResultsModel::RowOfAge(int age) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].age == age) return static_cast<int>(i);
  return -1;
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells in a table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto r = static_cast<std::size_t>(index.row());
  const auto c = static_cast<std::size_t>(index.column());
  if (r >= rows_.size() || c >= columns_.size()) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const auto& cells = rows_[r].cells;
      // A row may hold fewer cells than there are columns; the missing ones show as empty.
      return c < cells.size() ? QString::fromStdString(cells[c]) : QString();
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(
          (columns_[c].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::BackgroundRole:
      // Every row class other than BeforeRetirement takes the second colour.
      return ToQColor(rows_[r].rowClass == RowClass::BeforeRetirement ? settings_.cLVlo
                                                                      : settings_.cLVhi);
    case Qt::ForegroundRole:
      // Fixed black, because the background comes from the settings and not from the desktop's
      // palette.
      return QColor(Qt::black);
    default:
      return {};
  }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // There are no row headings, so vertical requests get nothing.
  if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
    return {};
  const ResultsColumn& col = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return QString::fromStdString(col.heading);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(
        Qt::Alignment((col.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  return {};
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace fundscape
