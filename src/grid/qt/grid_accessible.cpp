// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/qt/grid_accessible.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>

#include "grid/qt/grid_widget.h"

namespace fundscape {

namespace {

// Children are numbered as the item view numbers them in its focus events:
// the corner, the headings row, then each row led by its row number.
struct Place {
  // With both numbers at -1 the place is the corner.
  int row;  // 0-based; -1 the headings row
  int col;  // 0-based; -1 the row numbers
};

// Adds one to both numbers so that -1 becomes 0, and counts one extra column for the row numbers.
// With 12 columns the width is 13: the corner is 0, the heading of column 0 is 1, the row number
// of row 0 is 13 and the cell at (0, 0) is 14. GridAccessible::child does the reverse, so the two
// must change together.
int ChildIndex(const GridWidget& view, Place p) { return (p.row + 1) * (view.model()->columnCount() + 1) + p.col + 1; }

// Declared early because a cell finds its headings through the grid's interface; the methods that
// do so are defined after both classes.
class GridAccessible;

// One cell, heading or row number of a grid.
class GridCellAccessible final : public QAccessibleInterface,
                                 public QAccessibleTableCellInterface,
                                 public QAccessibleTextInterface {
 public:
  GridCellAccessible(GridWidget* view, Place place) : view_(view), place_(place) {}

  bool IsCell() const { return place_.row >= 0 && place_.col >= 0; }
  // Gives an invalid index for a heading, a row number or a destroyed view; CellText then comes
  // out empty.
  QModelIndex Index() const {
    return view_ && IsCell() ? view_->model()->index(place_.row, place_.col) : QModelIndex();
  }
  QString CellText() const { return IsCell() ? Index().data(Qt::DisplayRole).toString() : QString(); }

  // QAccessibleInterface
  bool isValid() const override {
    // A place stops being valid when its view is gone or the model has shrunk past it. The -1 of a
    // heading passes both comparisons, so headings stay valid in a grid with no rows.
    if (!view_ || view_->model() == nullptr) return false;
    return place_.row < view_->model()->rowCount() && place_.col < view_->model()->columnCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  // Only the name is answered, and it is the cell's content or the heading's label; other kinds of
  // text come back empty.
  QString text(QAccessible::Text t) const override {
    if (!isValid() || t != QAccessible::Name) return {};
    if (place_.row < 0 && place_.col < 0) return {};
    if (place_.row < 0) return view_->model()->headerData(place_.col, Qt::Horizontal).toString();
    if (place_.col < 0) return view_->model()->headerData(place_.row, Qt::Vertical).toString();
    const QString shown = CellText();
    // A cell of nothing but white space also reads as blank; other text is passed on untrimmed.
    return shown.trimmed().isEmpty() ? QStringLiteral("blank") : shown;
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    const QAbstractItemView& v = *view_;
    if (IsCell()) {
      const QRect r = v.visualRect(Index());
      // visualRect is relative to the viewport, which begins past the headings, so the viewport
      // and not the view must do the mapping to the screen.
      return QRect(v.viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    if (place_.row < 0 && place_.col >= 0) {
      const QHeaderView* h = view_->horizontalHeader();
      // The section's viewport position follows the scrolling, so the rectangle stays in line with
      // the column's cells.
      return QRect(h->mapToGlobal(QPoint(h->sectionViewportPosition(place_.col), 0)),
                   QSize(h->sectionSize(place_.col), h->height()));
    }
    if (place_.col < 0 && place_.row >= 0) {
      const QHeaderView* h = view_->verticalHeader();
      return QRect(h->mapToGlobal(QPoint(0, h->sectionViewportPosition(place_.row))),
                   QSize(h->width(), h->sectionSize(place_.row)));
    }
    return {};
  }

  QAccessible::Role role() const override {
    if (IsCell()) return QAccessible::Cell;
    if (place_.row < 0 && place_.col >= 0) return QAccessible::ColumnHeader;
    if (place_.col < 0 && place_.row >= 0) return QAccessible::RowHeader;
    return QAccessible::Pane;  // the corner
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    // Headings, row numbers and the corner keep the default state; the flags below belong to cells
    // alone.
    if (!IsCell()) return s;
    const QModelIndex index = Index();
    const QRect r = view_->visualRect(index);
    // A cell scrolled out of sight has a rectangle outside the viewport, or an empty one, and is
    // told as invisible though it remains valid.
    if (!r.intersects(view_->viewport()->rect())) s.invisible = true;
    s.focusable = true;
    s.selectable = true;
    s.multiSelectable = true;
    s.editable = true;
    // The current cell is kept while the keyboard is elsewhere, so both conditions are needed to
    // avoid reporting focus in a grid that lacks it.
    if (view_->currentIndex() == index && view_->hasFocus()) s.focused = true;
    if (view_->selectionModel() != nullptr && view_->selectionModel()->isSelected(index)) s.selected = true;
    return s;
  }

  // Each base class sits at its own address in the object. The casts give the address of the base
  // asked for, which a plain this turned into void* would not. Headings and row numbers offer
  // neither interface.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (!IsCell()) return nullptr;
    if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return state().selected; }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override { return place_.col; }
  int rowIndex() const override { return place_.row; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  // QAccessibleTextInterface: the cell's own text, read only.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  // A negative end means the end of the text, and offsets out of range are pulled in. For "1200",
  // (1, 3) gives "20", (2, -1) gives "00" and (3, 1) gives an empty string, as end is raised to
  // start.
  QString text(int start, int end) const override {
    const QString t = CellText();
    // start must be clamped first: it is the lower bound for end, and std::clamp is undefined when
    // the lower bound exceeds the upper.
    start = std::clamp(start, 0, static_cast<int>(t.size()));
    end = end < 0 ? static_cast<int>(t.size()) : std::clamp(end, start, static_cast<int>(t.size()));
    return t.mid(start, end - start);
  }
  // Counts UTF-16 units, the same units in which text takes its offsets.
  int characterCount() const override { return static_cast<int>(CellText().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  // The offsets are ignored; the whole cell is brought into view.
  void scrollToSubstring(int, int) override {
    if (view_ && IsCell()) view_->scrollTo(Index());
  }
  // Reports one run without attributes over the whole text, whatever offset is asked for.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  // Becomes null when the grid is destroyed, so a cell interface that outlives it answers as
  // invalid instead of following a dangling pointer.
  QPointer<GridWidget> view_;
  Place place_;
};

// The grid as a table of its cells, with its headings and row numbers.
class GridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(GridWidget* view) : QAccessibleWidget(view, QAccessible::Table) {}
  // The cell interfaces are registered separately from this one, so they have to be removed here
  // or they would stay in Qt's registry.
  ~GridAccessible() override { Forget(); }

  // The cast holds because the constructor accepts nothing but a GridWidget.
  GridWidget* View() const { return static_cast<GridWidget*>(widget()); }
  int Rows() const { return View()->model() != nullptr ? View()->model()->rowCount() : 0; }
  int Cols() const { return View()->model() != nullptr ? View()->model()->columnCount() : 0; }

  // The interface of a place, made once and kept, as the bridge refers to it by its id.
  QAccessibleInterface* At(Place p) const {
    // -1 is let through on purpose, for headings and row numbers; callers that want cells only
    // must check first, as cellAt does.
    if (p.row < -1 || p.col < -1 || p.row >= Rows() || p.col >= Cols()) return nullptr;
    const int i = ChildIndex(*View(), p);
    if (const auto found = children_.constFind(i); found != children_.cend()) {
      // A stored id may name an interface that has been deleted since. The lookup then gives null,
      // and a new one is made below and replaces the old id.
      if (QAccessibleInterface* known = QAccessible::accessibleInterface(found.value())) return known;
    }
    auto* made = new GridCellAccessible(View(), p);
    // Registration hands the object to Qt's accessibility registry, so it must be released by its
    // id, as Forget does, and not with delete.
    children_.insert(i, QAccessible::registerAccessibleInterface(made));
    return made;
  }

  // QAccessibleInterface
  int childCount() const override { return (Rows() + 1) * (Cols() + 1); }
  // The reverse of ChildIndex: with 12 columns, index 27 gives row 27 / 13 - 1 = 1 and column 27 %
  // 13 - 1 = 0.
  QAccessibleInterface* child(int index) const override {
    const int width = Cols() + 1;
    if (index < 0 || index >= childCount()) return nullptr;
    return At({index / width - 1, index % width - 1});
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    // Sorts out interfaces of other widgets before the search. The search covers only places At
    // has already made, and compares them by address.
    if (c == nullptr || c->parent() == nullptr || c->parent()->object() != object()) return -1;
    for (auto it = children_.cbegin(); it != children_.cend(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == c) return it.key();
    return -1;
  }
  // Finds cells only; a heading or row number is never the answer.
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = View()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = View()->indexAt(at);
    return index.isValid() ? At({index.row(), index.column()}) : nullptr;
  }
  // Tells the current cell whether or not the view has the keyboard focus; the cell's own state
  // makes that distinction.
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = View()->currentIndex();
    return current.isValid() ? At({current.row(), current.column()}) : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    // Without this check a -1 would reach At and return a heading as if it were a cell.
    return row >= 0 && column >= 0 ? At({row, column}) : nullptr;
  }
  int selectedCellCount() const override { return static_cast<int>(Selected().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& i : Selected()) cells.push_back(At({i.row(), i.column()}));
    return cells;
  }
  QString columnDescription(int column) const override {
    return View()->model()->headerData(column, Qt::Horizontal).toString();
  }
  QString rowDescription(int row) const override { return View()->model()->headerData(row, Qt::Vertical).toString(); }
  int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  int columnCount() const override { return Cols(); }
  int rowCount() const override { return Rows(); }
  // Asks about each column in turn, and a column counts only when it is selected over its whole
  // height. A few selected cells therefore show in selectedCells but not here.
  QList<int> selectedColumns() const override {
    QList<int> cols;
    for (int c = 0; c < Cols(); ++c)
      if (isColumnSelected(c)) cols.push_back(c);
    return cols;
  }
  QList<int> selectedRows() const override {
    QList<int> rows;
    for (int r = 0; r < Rows(); ++r)
      if (isRowSelected(r)) rows.push_back(r);
    return rows;
  }
  bool isColumnSelected(int column) const override {
    // The empty braces are the root index, the parent of every row and column in a table.
    return View()->selectionModel() != nullptr && View()->selectionModel()->isColumnSelected(column, {});
  }
  bool isRowSelected(int row) const override {
    return View()->selectionModel() != nullptr && View()->selectionModel()->isRowSelected(row, {});
  }
  bool selectRow(int row) override {
    if (row < 0 || row >= Rows()) return false;
    View()->selectRow(row);
    return true;
  }
  bool selectColumn(int column) override {
    if (column < 0 || column >= Cols()) return false;
    View()->selectColumn(column);
    return true;
  }
  bool unselectRow(int row) override {
    if (row < 0 || row >= Rows() || View()->selectionModel() == nullptr) return false;
    // One cell stands for the row: the Rows flag widens the deselection to all its columns. Other
    // rows keep their selection.
    View()->selectionModel()->select(View()->model()->index(row, 0),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
  }
  bool unselectColumn(int column) override {
    if (column < 0 || column >= Cols() || View()->selectionModel() == nullptr) return false;
    View()->selectionModel()->select(View()->model()->index(0, column),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Columns);
    return true;
  }
  // Rows came or went: the places' interfaces are made again when asked for.
  void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

 private:
  QModelIndexList Selected() const {
    return View()->selectionModel() != nullptr ? View()->selectionModel()->selectedIndexes() : QModelIndexList();
  }
  // Deletes what At has made, skipping ids that Qt has already dropped. Pointers obtained from At
  // earlier are dangling afterwards, so they must not be kept across a model change.
  void Forget() {
    for (const QAccessible::Id id : std::as_const(children_))
      if (QAccessible::accessibleInterface(id) != nullptr) QAccessible::deleteAccessibleInterface(id);
    children_.clear();
  }

  // Maps a place's ChildIndex to its id in Qt's registry. Mutable because At is const yet fills it
  // on demand. The keys depend on the number of columns, so they lose their meaning when that
  // changes.
  mutable QHash<int, QAccessible::Id> children_;
};

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
  // The parent is known only as a general interface, and is null once the view is gone; the cast
  // covers both cases.
  auto* grid = dynamic_cast<GridAccessible*>(parent());
  if (grid == nullptr || !IsCell()) return {};
  return {grid->At({-1, place_.col})};
}

QList<QAccessibleInterface*> GridCellAccessible::rowHeaderCells() const {
  auto* grid = dynamic_cast<GridAccessible*>(parent());
  if (grid == nullptr || !IsCell()) return {};
  // The row number is reached as column -1 of the same row, and made now if nobody has asked for
  // it before.
  return {grid->At({place_.row, -1})};
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // The class name is compared before the cast to GridWidget. Returning null for other classes
  // leaves them to Qt's remaining factories.
  if (className == QLatin1String(GridWidget::staticMetaObject.className()) && object != nullptr &&
      object->isWidgetType())
    return new GridAccessible(static_cast<GridWidget*>(object));
  return nullptr;
}

}  // namespace

// Qt calls the factory when it needs an interface for an object, so nothing is built here.
void InstallGridAccessible() { QAccessible::installFactory(Factory); }

}  // namespace fundscape
