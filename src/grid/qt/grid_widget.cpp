// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/qt/grid_widget.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>
#include <limits>

#include "grid/grid_clipboard.h"
#include "grid/qt/grid_accessible.h"
#include "grid/qt/grid_model.h"
#include "platform/qt/qt_colors.h"

namespace fundscape {

// Gives a table view spreadsheet-style editing over a GridData store. A user's change goes through
// the model, whose userEdited signal becomes cellChanged plus one editStarting and editFinished
// pair, sent at once for a single edit or at the end of a batch for a paste or Delete. Keys reach
// either the open editor, through the delegate's event filter and closeEditor, or keyPressEvent;
// both routes share Move, TabMove and EnterMove. currentChanged writes the view's current cell
// back to the store. Model indexes count from 0, while the store and cellChanged count from 1.
void GRID_INIT() {}

// The line edit of a cell being edited, known to the grid so that it can be
// committed from outside and placed as a spreadsheet places it.
class GridEditDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setFrame(false);
    // A screen reader names the edit after its cell, "Age, row 3".
    const QString heading = index.model()->headerData(index.column(), Qt::Horizontal).toString();
    // With no heading, column index 2 and row index 4 are read out as "Column 3, row 5".
    editor->setAccessibleName((heading.isEmpty() ? QStringLiteral("Column %1").arg(index.column() + 1) : heading) +
                              QStringLiteral(", row %1").arg(index.row() + 1));
    open_ = editor;
    return editor;
  }
  QLineEdit* OpenEditor() const { return qobject_cast<QLineEdit*>(open_.data()); }

  // The next edit was started by typing a new value, not by F2 or a double click.
  bool typed = false;
  // Right or Left in a typed edit: commit and move, as a spreadsheet does.
  std::function<void(QWidget* editor, bool right)> leaveByArrow;

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Ctrl+Tab is the grid's, to leave it; the editor would take it as Tab.
      if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
        // The parent is the grid, whose keyPressEvent commits the edit and passes the focus on.
        // Returning true afterwards keeps the base filter from also taking the key as a plain Tab.
        if (auto* view = qobject_cast<QWidget*>(parent())) QApplication::sendEvent(view, event);
        return true;
      }
      // Only an edit begun by typing gives up its arrows; after F2 or a double click they move the
      // cursor in the text. Keypad is masked out because some platforms set that modifier on
      // ordinary arrow keys.
      if (typed && leaveByArrow && (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left) &&
          (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && editor == open_.data()) {
        leaveByArrow(open_.data(), key->key() == Qt::Key_Right);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 public:
  QWidget* OpenWidget() const { return open_.data(); }

 private:
  // Clears itself when the editor is deleted, so no dangling pointer is handed out. Mutable
  // because createEditor is const.
  mutable QPointer<QWidget> open_;
};

// The order matters: the shape is parsed first because the cells, headings, widths and menu come
// from it, the cells must exist before the model that refers to them, and the selection model used
// at the end exists only after setModel.
GridWidget::GridWidget(const std::string& creationString, QWidget* parent)
    : QTableView(parent), shape_(ParseCreationString(creationString)) {
  InstallGridAccessible();
  setWindowTitle(QString::fromStdString(creationString));
  cells_ = std::make_unique<GridData>(shape_.rows, shape_.cols);
  model_ = new GridModel(*cells_, shape_.headings, this);
  setModel(model_);
  ApplyShade();
  // The view does not take ownership of a delegate, so the parent both frees it and tells its
  // event filter where to send Ctrl+Tab.
  delegate_ = new GridEditDelegate(this);
  setItemDelegate(delegate_);
  // Commit must come before close, which drops the text. NoHint takes the default branch of
  // closeEditor, so the only move is the one made here.
  delegate_->leaveByArrow = [this](QWidget* editor, bool right) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    Move(right ? MoveRight : MoveLeft);
  };
  // lastChange_ is set before cellChanged goes out, so listeners already see the right kind.
  // Inside a batch the kind set by the paste or clear stands, and only the fact of a change is
  // noted for EndUserChange.
  connect(model_, &GridModel::userEdited, this, [this](int row, int col) {
    if (batchDepth_ == 0) lastChange_ = UserChange::Edit;
    emit cellChanged(row, col);
    if (batchDepth_ > 0) {
      batchChanged_ = true;
    } else {
      emit editStarting();
      emit editFinished();
    }
  });
  connect(model_, &GridModel::currentCellSet, this, [this](int row, int col) {
    const QModelIndex index = model_->index(row - 1, col - 1);
    // currentChanged writes the position to the store, so a report of the cell that is already
    // current has to end here instead of going round again.
    if (index == currentIndex()) return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (index.isValid()) scrollTo(index);
  });

  setFrameShape(QFrame::Box);
  setShowGrid(true);
  setWordWrap(false);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  setFocusPolicy(Qt::StrongFocus);
  setCornerButtonEnabled(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setHighlightSections(true);
  // A heading selects its column, a row number its row; Shift extends.
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionsClickable(true);
  verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  verticalHeader()->setMinimumSectionSize(1);
  // Row height follows the font: a font 16 pixels high gives rows of 20.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  if (!shape_.widths.empty()) verticalHeader()->setFixedWidth(shape_.widths[0]);
  // Width 0 belongs to the row numbers, so width i sizes section i - 1. With 3 columns and 5
  // widths, entries 1 to 3 are used and the last is ignored; columns without an entry keep the
  // default size.
  for (std::size_t i = 1; i < shape_.widths.size() && static_cast<int>(i) <= shape_.cols; ++i)
    horizontalHeader()->resizeSection(static_cast<int>(i) - 1, shape_.widths[i]);

  BuildMenu();
  // NoUpdate makes the first cell current without selecting it, which is why copy and clear fall
  // back to the current index when nothing is selected.
  if (shape_.rows > 0 && shape_.cols > 0) selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
}

// Members are destroyed before the QObject base deletes its children, so a model left to its
// parent would outlive cells_. It is therefore deleted by hand here.
GridWidget::~GridWidget() {
  // The model goes before the cells it watches.
  setModel(nullptr);
  delete model_;
  model_ = nullptr;
}

void GridWidget::BuildMenu() {
  // menu_ stays null for a grid without items, and both ways of opening the menu test for that.
  if (shape_.menuItems.empty()) return;
  menu_ = new QMenu(this);
  menu_->setAccessibleName(tr("Grid menu"));
  for (std::size_t i = 0; i < shape_.menuItems.size(); ++i) {
    const std::string& item = shape_.menuItems[i];
    if (IsMenuSeparator(item)) {
      menu_->addSeparator();
      continue;
    }
    // A doubled ampersand shows as a literal one; a single one would be taken as a shortcut
    // marker.
    QAction* action = menu_->addAction(QString::fromStdString(item).replace(QLatin1Char('&'), QLatin1String("&&")));
    // Separators use up a position too: in item, separator, item, the last one reports 3.
    const int position = static_cast<int>(i) + 1;
    action->setData(position);
    connect(action, &QAction::triggered, this, [this, position] {
      emit menuStarting(position);
      emit menuChosen(position);
      emit menuFinished(position);
    });
  }
}

void GridWidget::GridRepaint() {
  ApplyShade();
  cells_->GridRepaint();
  viewport()->update();
}

// Set once per shade: the style keeps its pictures of the headings by their
// palette, so one palette for every paint lets it find them again.
void GridWidget::ApplyShade() {
  // shownShade_ starts at -1, so the constructor's call sets the palettes for any other shade.
  if (shownShade_ == cells_->Shade()) return;
  shownShade_ = cells_->Shade();
  const QColor shade = ToQColor(shownShade_);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    QPalette palette = header->palette();
    palette.setColor(QPalette::Button, shade);
    palette.setColor(QPalette::Window, shade);
    header->setPalette(palette);
  }
}

void GridWidget::SetCurrentCell(int row, int col) {
  const QModelIndex index = model_->index(row - 1, col - 1);
  // A position outside the grid, such as row 0, gives an invalid index and leaves the current cell
  // as it was.
  if (!index.isValid()) return;
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

void GridWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Any move not made by TabMove ends the run: after Tab, a click and Enter, the cursor goes
  // straight down from the clicked cell.
  if (!tabbing_) tabRunCol_ = -1;
  if (current.isValid()) {
    cells_->SetCurrentCell(current.row() + 1, current.column() + 1);
  } else {
    cells_->SetCurrentCell(0, 0);
  }
}

void GridWidget::SetCommitFilter(std::function<bool(int row, int col, std::string& text)> filter) {
  model_->SetCommitFilter(std::move(filter));
}

bool GridWidget::CommitEdit() {
  if (!IsEditing()) return false;
  QWidget* editor = delegate_->OpenWidget();
  if (editor == nullptr) return false;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

bool GridWidget::CancelEdit() {
  if (!IsEditing()) return false;
  QWidget* editor = delegate_->OpenWidget();
  if (editor == nullptr) return false;
  // Nothing is committed first, so the typed text is lost with the editor.
  closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  return true;
}

// The state is checked as well because Qt deletes a closed editor later, from the event loop, so
// the delegate's pointer can outlast the edit.
QLineEdit* GridWidget::OpenLineEditor() const { return IsEditing() ? delegate_->OpenEditor() : nullptr; }

bool GridWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Set before the base call, which may open the editor. While an edit is open the flag keeps the
  // value it began with.
  if (state() != EditingState) delegate_->typed = trigger == AnyKeyPressed;
  if (!QTableView::edit(index, trigger, event)) return false;
  // F2 and a double click edit the text in place, the cursor at its end.
  if (trigger == EditKeyPressed || trigger == DoubleClicked) {
    if (QLineEdit* line = delegate_->OpenEditor()) {
      // Qt opens the editor with its whole text selected, so without this the first key would
      // replace it.
      line->deselect();
      line->end(false);
    }
  }
  return true;
}

void GridWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Enter commits and moves down, Tab and Shift+Tab commit and move sideways,
  // without opening the next cell.
  switch (hint) {
    // The delegate has already committed the text when it sends one of these three hints. Closing
    // with NoHint first ends the editing state before the move, and keeps the base class from
    // opening the neighbouring cell.
    case QAbstractItemDelegate::SubmitModelCache:
      QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
      EnterMove();
      return;
    case QAbstractItemDelegate::EditNextItem:
      QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
      TabMove(true);
      return;
    case QAbstractItemDelegate::EditPreviousItem:
      QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
      TabMove(false);
      return;
    default:
      QTableView::closeEditor(editor, hint);
      return;
  }
}

void GridWidget::Move(CursorAction action) {
  // The view picks the target, so a Tab from the last column goes on to the first column of the
  // next row. ClearAndSelect then shrinks a selected block to that one cell.
  const QModelIndex next = moveCursor(action, Qt::NoModifier);
  if (next.isValid()) {
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    scrollTo(next);
  }
}

void GridWidget::TabMove(bool forward) {
  const int from = currentIndex().column();
  // Tells currentChanged, which runs inside Move, to leave the run alone.
  tabbing_ = true;
  Move(forward ? MoveNext : MovePrevious);
  tabbing_ = false;
  // Only the first Tab of a run records its column. Tabs from column 1 to 2 to 3 keep 1, so Enter
  // in row 4 goes to row 5, column 1.
  if (tabRunCol_ < 0) tabRunCol_ = from;
}

void GridWidget::EnterMove() {
  // After a run of Tabs, Enter goes down to the column where the run began.
  const int col = tabRunCol_;
  tabRunCol_ = -1;
  const QModelIndex at = currentIndex();
  if (col < 0 || !at.isValid()) {
    Move(MoveDown);
    return;
  }
  const QModelIndex next = model_->index(at.row() + 1, col);
  // On the last row there is nothing below, so the cursor stays put, with the run already ended.
  if (!next.isValid()) return;
  selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
  scrollTo(next);
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
  // The context-menu key and Shift+F10 reach the widget as plain keys on some desktops.
  if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    PopupMenuAtCurrentCell();
    return;
  }
  // Tab moves between cells; Ctrl+Tab and Ctrl+Shift+Tab leave the grid, as
  // in other controls that use Tab themselves.
  if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && (event->modifiers() & Qt::ControlModifier)) {
    CommitEdit();
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    // The qualified call is needed: the item view's own version turns the request back into a Tab
    // key press while Tab navigation is on, which would move a cell instead of leaving the grid.
    QWidget::focusNextPrevChild(!back);
    return;
  }
  if (state() != EditingState) {
    if (event->matches(QKeySequence::Copy)) {
      CopySelection();
      return;
    }
    if (event->matches(QKeySequence::Paste)) {
      PasteAtCurrentCell();
      return;
    }
    // Shift is left out on purpose, since Shift+Tab and capital letters must get through.
    const bool modified = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    if (!modified) {
      switch (event->key()) {
        case Qt::Key_Delete:
          ClearSelectedCells();
          return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          EnterMove();
          return;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
          // This leaves only the switch. A tab character is not printable, so the key then falls
          // through to the base class.
          if (!tabKeyNavigation()) break;
          TabMove(event->key() == Qt::Key_Tab);
          return;
        case Qt::Key_Backspace:
          // Starts an edit of an emptied cell.
          // As typing: the first undo in the editor brings the cell's text back.
          delegate_->typed = true;
          // The qualified call bypasses this class's edit, so typed is set by hand beforehand. The
          // null event means no key is forwarded to the editor; the change is made on the line
          // edit directly, where undo can take it back.
          if (QTableView::edit(currentIndex(), AnyKeyPressed, nullptr)) {
            if (QLineEdit* line = delegate_->OpenEditor()) {
              line->selectAll();
              line->del();
            }
          }
          return;
        default:
          break;
      }
      // Typing starts an edit that replaces the cell.
      const QString text = event->text();
      // Escape and other control characters fail the print test, and F2 has no text, so they go on
      // to the base class. So does a printable key when the edit is refused.
      if (!text.isEmpty() && text.at(0).isPrint() && currentIndex().isValid()) {
        delegate_->typed = true;
        if (QTableView::edit(currentIndex(), AnyKeyPressed, nullptr)) {
          if (QLineEdit* line = delegate_->OpenEditor()) {
            line->selectAll();
            line->insert(text);
          }
          return;
        }
      }
    }
  }
  QTableView::keyPressEvent(event);
}

void GridWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (menu_ == nullptr) return;
  // Committed before the current cell moves or a command runs, so that menu commands find the
  // typed text in the cells.
  CommitEdit();
  if (event->reason() != QContextMenuEvent::Mouse) {
    PopupMenuAtCurrentCell();
    event->accept();
    return;
  }
  const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
  // The row operations act on the current cell: the clicked one.
  if (index.isValid()) {
    // A click inside the selected block keeps the block and only moves the current cell; a click
    // elsewhere selects just that cell.
    selectionModel()->setCurrentIndex(
        index, selectionModel()->isSelected(index) ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  }
  menu_->popup(event->globalPos());
  event->accept();
}

void GridWidget::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // Back from an edit or another control, a screen reader names the current
  // cell rather than the whole table, which the toolkit announces after this.
  if (!QAccessible::isActive()) return;
  // Queued so that it runs after the toolkit's own announcement. Focus or the current cell may
  // have changed by then, hence the fresh checks inside.
  QMetaObject::invokeMethod(this, [this] {
    const QModelIndex at = currentIndex();
    if (!hasFocus() || !at.isValid()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    // Accessible children are counted row by row with the headings included. With 4 columns a row
    // takes 5 places: 0 to 4 are the corner and column headings, 5 is the first row number, and
    // the first cell is 1 * 5 + 0 + 1 = 6.
    focus.setChild((at.row() + 1) * (model_->columnCount() + 1) + at.column() + 1);
    QAccessible::updateAccessibility(&focus);
  }, Qt::QueuedConnection);
}

void GridWidget::PopupMenuAtCurrentCell() {
  if (menu_ == nullptr) return;
  CommitEdit();
  const QRect cell = visualRect(currentIndex());
  // Without a current cell the rectangle is invalid and the menu opens at the top left of the cell
  // area.
  menu_->popup(viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint(0, 0)));
}

void GridWidget::BeginUserChange() {
  // Calls may nest, and only the outermost pair signals. Each call needs its EndUserChange, or
  // later edits would never be reported as finished.
  if (batchDepth_++ == 0) {
    batchChanged_ = false;
    emit userChangeStarting();
  }
}

void GridWidget::EndUserChange() {
  // A batch that changed nothing ends silently, although userChangeStarting was sent for it.
  if (--batchDepth_ == 0 && batchChanged_) {
    batchChanged_ = false;
    endingBatch_ = true;
    emit editStarting();
    emit editFinished();
    endingBatch_ = false;
  }
}

void GridWidget::ClearSelectedCells() {
  QModelIndexList chosen = selectionModel()->selectedIndexes();
  if (chosen.isEmpty() && currentIndex().isValid()) chosen.push_back(currentIndex());
  // The selection comes in no promised order; sorting makes the changes run row by row, left to
  // right.
  std::sort(chosen.begin(), chosen.end());
  // Set before the batch opens, so that listeners to userChangeStarting already see the right
  // kind.
  lastChange_ = UserChange::Clear;
  BeginUserChange();
  for (const QModelIndex& index : chosen) model_->PutByUser(index.row() + 1, index.column() + 1, QString());
  EndUserChange();
}

void GridWidget::CopySelection() const {
  const QModelIndexList chosen = selectionModel()->selectedIndexes();
  int r1 = 0, c1 = 0, r2 = -1, c2 = -1;
  if (chosen.isEmpty()) {
    if (!currentIndex().isValid()) return;
    r1 = r2 = currentIndex().row();
    c1 = c2 = currentIndex().column();
  } else {
    // Starting from the largest int lets the first index set the minimum. The loop finds the
    // bounding rectangle: row indexes 1 to 2 and column indexes 0 to 1 are copied as cells 2,1 to
    // 3,2.
    r1 = c1 = std::numeric_limits<int>::max();
    for (const QModelIndex& index : chosen) {
      r1 = std::min(r1, index.row());
      c1 = std::min(c1, index.column());
      r2 = std::max(r2, index.row());
      c2 = std::max(c2, index.column());
    }
  }
  // Spreadsheets take the HTML table with its cells; the text is the exact copy.
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(BlockText(*cells_, r1 + 1, c1 + 1, r2 + 1, c2 + 1)));
  data->setHtml(QString::fromStdString(BlockHtml(*cells_, r1 + 1, c1 + 1, r2 + 1, c2 + 1)));
  // The clipboard takes ownership of the data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
}

void GridWidget::PasteAtCurrentCell() {
  const QModelIndex at = currentIndex();
  if (!at.isValid()) return;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr) return;
  CellBlock block;
  // Plain text wins when both forms are offered, so the HTML table is read only when there is no
  // text. With neither, the block stays empty.
  if (data->hasText()) {
    block = ParseBlockText(data->text().toStdString());
  } else if (data->hasHtml()) {
    block = ParseHtmlTable(data->html().toStdString());
  }
  lastChange_ = UserChange::Paste;
  BeginUserChange();
  // The list of cells is worked out in full before the first one is written, so the writes cannot
  // alter what is pasted.
  for (const PastedCell& cell : PasteCells(*cells_, at.row() + 1, at.column() + 1, block))
    model_->PutByUser(cell.row, cell.col, QString::fromStdString(cell.text));
  EndUserChange();
}

}  // namespace fundscape
