// SPDX-License-Identifier: GPL-3.0-or-later
// The program's grid: a table of text cells made from a creation string, with
// spreadsheet keys, a context menu, colour marks and the clipboard. It knows
// nothing of what its cells mean; its owner listens to cellChanged and
// menuChosen.
#pragma once

#include <QTableView>

#include <functional>
#include <memory>
#include <string>

#include "grid/grid_cells.h"
#include "grid/creation_string.h"

class QLineEdit;
class QMenu;

namespace fundscape {

class GridModel;
class GridEditDelegate;

// Called once before the first grid is made; nothing needs to happen first with Qt.
void GRID_INIT();

class GridWidget : public QTableView {
  Q_OBJECT

 public:
  explicit GridWidget(const std::string& creationString, QWidget* parent = nullptr);
  ~GridWidget() override;

  // The one store of the cells; valid as long as the widget.
  GridData& cells() { return *cells_; }
  const GridShape& shape() const { return shape_; }
  QMenu* contextMenu() const { return menu_; }

  // The operations under the grid's own names.
  void GRID_PUT(int row, int col, const std::string& text, bool redraw) { cells_->PutCell(row, col, text, redraw); }
  std::string GRID_GET(int row, int col) const { return cells_->GetCell(row, col); }
  void GridRepaint();
  GridPos GridCurrentCell() const { return cells_->GridCurrentCell(); }
  // Moves the focused cell (1-based) and scrolls it into view.
  void SetCurrentCell(int row, int col);

  // Decides what a user's text for a cell becomes (typed or pasted); false
  // refuses it and the cell keeps its text.
  void SetCommitFilter(std::function<bool(int row, int col, std::string& text)> filter);

  // Takes a cell still being edited into the cells, as Enter would, without
  // moving. False when no edit was open.
  bool CommitEdit();
  // Closes a cell still being edited without taking its text. False when no edit was open.
  bool CancelEdit();
  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
  // The line edit of the cell being edited, or nullptr.
  QLineEdit* OpenLineEditor() const;

  // What the user's last change of cells was, for the change's name.
  enum class UserChange { Edit, Clear, Paste };
  UserChange LastUserChange() const { return lastChange_; }
  // While editStarting and editFinished of a change of several cells (a paste,
  // Delete) run: what happened since userChangeStarting belongs to it.
  bool EndingUserChange() const { return endingBatch_; }

 signals:
  // GridCellChanged: the user changed this cell (1-based); never for GRID_PUT.
  void cellChanged(int row, int col);
  // After one user action (an edit, Delete, a paste) that changed one or more
  // cells, once.
  void editFinished();
  // Just before editFinished, so that what it sets off can be taken as one.
  void editStarting();
  // When a change of several cells begins, before any of them is checked.
  void userChangeStarting();
  // GridMenuChosen: the 1-based position of the chosen context-menu item,
  // separators counted.
  void menuChosen(int position);
  // Around menuChosen, so that what it sets off can be taken as one.
  void menuStarting(int position);
  void menuFinished(int position);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void BuildMenu();
  void PopupMenuAtCurrentCell();
  void ApplyShade();
  void ClearSelectedCells();
  void CopySelection() const;
  void PasteAtCurrentCell();
  void Move(CursorAction action);
  // Tab and Shift+Tab, which start or go on with a run; Enter, which ends one.
  void TabMove(bool forward);
  void EnterMove();
  void BeginUserChange();
  void EndUserChange();

  GridShape shape_;
  std::unique_ptr<GridData> cells_;
  GridModel* model_ = nullptr;
  GridEditDelegate* delegate_ = nullptr;
  QMenu* menu_ = nullptr;
  int32_t shownShade_ = -1;
  int batchDepth_ = 0;
  bool batchChanged_ = false;
  bool endingBatch_ = false;
  UserChange lastChange_ = UserChange::Edit;
  int tabRunCol_ = -1;  // 0-based column where a run of Tabs began; -1: none
  bool tabbing_ = false;
};

}  // namespace fundscape
