// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/qt/grid_model.h"

#include <QColor>

#include "platform/qt/qt_colors.h"

namespace fundscape {

// Presents one GridData to Qt's views, converting between Qt's 0-based indexes and the grid's
// 1-based rows and columns. Views read through data and the cache in ShownText; user edits pass
// through PutByUser, which filters, stores and then announces them. The model registers as the
// grid's observer, so changes to the grid return as notices that become Qt signals. The grid is
// held by reference and must outlive the model.
GridModel::GridModel(GridData& cells, std::vector<std::string> headings, QObject* parent)
    : QAbstractTableModel(parent), cells_(cells) {
  for (const std::string& h : headings) headings_.push_back(QString::fromStdString(h));
  cells_.SetObserver(this);
}

// Unhooks the observer so that the grid doesn't call a destroyed model.
GridModel::~GridModel() { cells_.SetObserver(nullptr); }

const QString& GridModel::ShownText(int row, int col) const {
  const auto needed = static_cast<std::size_t>(cells_.Rows() * cells_.Cols());
  if (shown_.size() != needed) shown_.resize(needed);
  // Row by row from 0: with 12 columns, row 2, column 3 is entry 12 + 2 = 14. The returned
  // reference lasts only until the cache is resized.
  Shown& s = shown_[static_cast<std::size_t>((row - 1) * cells_.Cols() + (col - 1))];
  const uint64_t stamp = cells_.CellStamp(row, col);
  if (s.stamp != stamp) {
    s.stamp = stamp;
    s.text = QString::fromStdString(cells_.CellText(row, col));
  }
  return s.text;
}

// A cell has no children, so a valid parent yields 0.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cells_.Rows(); }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cells_.Cols(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  if (!cells_.InRange(row, col)) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
      return ShownText(row, col);
    case Qt::BackgroundRole:
      return ToQColor(cells_.CellBackground(row, col));
    case Qt::ForegroundRole:
      return QColor(Qt::black);
    default:
      return {};
  }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // PutByUser's result isn't passed on: true here means only that the index and role were
  // accepted.
  PutByUser(index.row() + 1, index.column() + 1, value.toString());
  return true;
}

bool GridModel::PutByUser(int row, int col, const QString& text) {
  if (!cells_.InRange(row, col)) return false;
  std::string utf8 = text.toStdString();
  // The filter may rewrite the text, so it runs before the comparison. If it turns "5" into "5.0"
  // and the cell holds "5.0", nothing changes and no signal is sent.
  if (filter_ && !filter_(row, col, utf8)) return false;
  if (cells_.CellText(row, col) == utf8) return false;
  // Stored before the signal, so listeners read the new text.
  cells_.PutCell(row, col, utf8, true);
  emit userEdited(row, col);
  return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The headings' shade is their palette (GridWidget): a colour given here
  // makes the style paint and keep a new picture of every heading each time.
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section >= 0 && section < static_cast<int>(headings_.size())) return headings_[static_cast<std::size_t>(section)];
  return QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

void GridModel::CellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) {
  emit dataChanged(index(firstRow - 1, firstCol - 1), index(lastRow - 1, lastCol - 1));
}

// Qt requires this before the row count changes, and the matching end call after it.
void GridModel::BeforeRowsInserted(int first, int last) { beginInsertRows(QModelIndex(), first - 1, last - 1); }

void GridModel::AfterRowsInserted() {
  endInsertRows();
  // Rows below the insertion get new numbers, so the row headings are announced as changed.
  emit headerDataChanged(Qt::Vertical, 0, cells_.Rows() - 1);
}

void GridModel::BeforeRowsRemoved(int first, int last) { beginRemoveRows(QModelIndex(), first - 1, last - 1); }

void GridModel::AfterRowsRemoved() {
  endRemoveRows();
  emit headerDataChanged(Qt::Vertical, 0, cells_.Rows() - 1);
}

}  // namespace fundscape
