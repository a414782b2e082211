// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/qt/grid_widget.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace fundscape {
namespace {

// Drives a real, visible grid widget with simulated keys, clicks and events, and checks the cells,
// the current cell, the signals, the clipboard, the menu and the accessibility tree. Each test
// gets a fresh grid of 5 rows and 3 columns that has the focus, with the signal spies attached
// last so that they count only what the test causes. Keys go to whatever widget has the focus, so
// the first key of an edit reaches the grid and the later ones its editor. The grid's own calls
// count rows and columns from 1, but the Qt model, header and accessibility calls count from 0, so
// cell (2, 3) is model index (1, 2).
class GridWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GRID_INIT();
    // The numbers after x are the width of the row headings, 15, and then the column widths 120,
    // 40 and 75. In the menu part a lone dash makes a separator.
    grid = std::make_unique<GridWidget>("d3/r5/c3/w1/z1/j1Desc,Age,Income$/m1Clear Row,-,Clear All/x15,120,40,75");
    grid->resize(400, 300);
    grid->show();
    grid->activateWindow();
    grid->setFocus();
    // Keyboard focus works only in an active window, so a failure here ends the test before keys
    // go astray.
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    changed = std::make_unique<QSignalSpy>(grid.get(), &GridWidget::cellChanged);
    finished = std::make_unique<QSignalSpy>(grid.get(), &GridWidget::editFinished);
  }
  void TearDown() override {
    // An open popup is closed before the grid is destroyed, so none is left to take the next
    // test's input.
    if (grid->contextMenu() != nullptr) grid->contextMenu()->close();
    grid.reset();
  }

  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // During an edit the focus widget is the cell's editor; the grid itself is the fallback when
    // nothing has the focus.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : grid.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
    QApplication::processEvents();  // Enter commits through a queued call
  }
  // Unlike Key, this has no fallback, so some widget must have the focus already.
  void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    QApplication::processEvents();
  }
  std::string Cell(int row, int col) { return grid->GRID_GET(row, col); }
  GridPos Current() { return grid->GridCurrentCell(); }

  std::unique_ptr<GridWidget> grid;
  std::unique_ptr<QSignalSpy> changed, finished;
};

TEST_F(GridWidgetTest, IsMadeFromItsCreationString) {
  EXPECT_EQ(grid->model()->rowCount(), 5);
  EXPECT_EQ(grid->model()->columnCount(), 3);
  EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Income$");
  // The row heading shows the number counted from 1, so section 4 reads 5.
  EXPECT_EQ(grid->model()->headerData(4, Qt::Vertical).toInt(), 5);
  EXPECT_EQ(grid->verticalHeader()->width(), 15);
  EXPECT_EQ(grid->columnWidth(0), 120);
  EXPECT_EQ(grid->columnWidth(2), 75);
  ASSERT_NE(grid->contextMenu(), nullptr);
  // Two entries and the separator between them make three actions.
  EXPECT_EQ(grid->contextMenu()->actions().size(), 3);
  EXPECT_EQ(Current(), (GridPos{1, 1}));
}

TEST_F(GridWidgetTest, TypingReplacesTheCellAndEnterCommitsAndMovesDown) {
  grid->GRID_PUT(1, 2, "old", true);
  grid->SetCurrentCell(1, 2);
  // The 4 opens the editor in place of "old", and the 2 then goes to that editor, which gives
  // "42".
  Key(Qt::Key_4);
  Type("2");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(1, 2), "42");
  EXPECT_EQ(Current(), (GridPos{2, 2}));
  ASSERT_EQ(changed->count(), 1);
  EXPECT_EQ(changed->at(0).at(0).toInt(), 1);
  EXPECT_EQ(changed->at(0).at(1).toInt(), 2);
  EXPECT_EQ(finished->count(), 1);
}

TEST_F(GridWidgetTest, EditKeysBehaveAsInASpreadsheet) {
  struct Case {
    const char* what;
    std::vector<int> keys;  // after the current cell (2, 1) holding "abc"
    const char* text;
    GridPos after;
    int changes;
  };
  // Each case starts at (2, 1) with "abc", and its text is what that cell holds afterwards. In
  // "F2, then Left" the cursor starts behind the c, Left puts it before the c, and d makes "abdc".
  // In the broken run, Tab goes to (2, 2) and Right to (2, 3), and Enter then goes straight down
  // to (3, 3), as the arrow made it forget where the run began.
  const Case cases[] = {
      {"F2 edits in place", {Qt::Key_F2, Qt::Key_D, Qt::Key_Return}, "abcd", {3, 1}, 1},
      {"Escape cancels", {Qt::Key_X, Qt::Key_Escape}, "abc", {2, 1}, 0},
      {"Tab commits and moves right", {Qt::Key_Y, Qt::Key_Tab}, "y", {2, 2}, 1},
      {"Backspace empties", {Qt::Key_Backspace, Qt::Key_Return}, "", {3, 1}, 1},
      {"Delete clears", {Qt::Key_Delete}, "", {2, 1}, 1},
      {"the same text is no change", {Qt::Key_F2, Qt::Key_Return}, "abc", {3, 1}, 0},
      {"arrows move", {Qt::Key_Down, Qt::Key_Right}, "abc", {3, 2}, 0},
      {"End and Home", {Qt::Key_End}, "abc", {2, 3}, 0},
      // Typing a new value: Right and Left commit and move; in an F2 edit they move in the text.
      {"typing, then Right", {Qt::Key_Y, Qt::Key_Right}, "y", {2, 2}, 1},
      {"typing, then Left at the first column", {Qt::Key_Y, Qt::Key_Left}, "y", {2, 1}, 1},
      {"typing, then Up", {Qt::Key_Y, Qt::Key_Up}, "y", {1, 1}, 1},
      {"typing, then Down", {Qt::Key_Y, Qt::Key_Down}, "y", {3, 1}, 1},
      {"Backspace, then Right", {Qt::Key_Backspace, Qt::Key_Right}, "", {2, 2}, 1},
      {"F2, then Left", {Qt::Key_F2, Qt::Key_Left, Qt::Key_D, Qt::Key_Right, Qt::Key_Return}, "abdc", {3, 1}, 1},
      // Enter after a run of Tabs goes below the cell where the run began.
      {"Tab, Tab, Enter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, "abc", {3, 1}, 0},
      {"typed values with Tabs, then Enter", {Qt::Key_Y, Qt::Key_Tab, Qt::Key_Z, Qt::Key_Return}, "y", {3, 1}, 2},
      {"a run broken by an arrow", {Qt::Key_Tab, Qt::Key_Right, Qt::Key_Return}, "abc", {3, 3}, 0},
      {"Shift+Tab goes on with the run", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return}, "abc", {3, 1}, 0},
  };
  for (const Case& c : cases) {
    grid->GRID_PUT(2, 1, "abc", true);
    grid->setFocus();
    grid->SetCurrentCell(2, 1);
    // Cleared for each case, since the spy would otherwise go on adding up the changes of the
    // earlier ones.
    changed->clear();
    for (int k : c.keys) Key(k);
    // One case types z into (2, 2), so that cell is emptied for the next. This does not disturb
    // the count below, because a put by the program sends no cellChanged.
    grid->GRID_PUT(2, 2, "", true);
    EXPECT_EQ(Cell(2, 1), c.text) << c.what;
    EXPECT_EQ(Current(), c.after) << c.what;
    EXPECT_EQ(changed->count(), c.changes) << c.what;
  }
  grid->SetCurrentCell(4, 2);
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Current(), (GridPos{1, 1}));
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Current(), (GridPos{5, 3}));
}

TEST_F(GridWidgetTest, CtrlTabLeavesTheGridWithTheEditTaken) {
  QWidget form;
  auto* before = new QLineEdit(&form);
  grid->setParent(&form);
  auto* after = new QLineEdit(&form);
  // The order is set by hand so that the grid has a known neighbour on each side.
  QWidget::setTabOrder(before, grid.get());
  QWidget::setTabOrder(grid.get(), after);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  grid->setFocus();
  grid->SetCurrentCell(1, 1);
  Key(Qt::Key_Tab);  // a cell to the right
  EXPECT_EQ(Current(), (GridPos{1, 2}));
  Key(Qt::Key_5);
  // Plain Tab moves between cells, so Ctrl+Tab is the way out by keyboard; the open edit must be
  // stored in (1, 2) before the focus goes.
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(Cell(1, 2), "5");
  grid->setFocus();
  Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(before->hasFocus());
  // The form deletes its children when it goes out of scope, but the fixture's unique_ptr owns the
  // grid. Without this the grid would be deleted twice.
  grid->setParent(nullptr);
}

TEST_F(GridWidgetTest, TheProgramsOwnPutsAreNoUserEdits) {
  grid->GRID_PUT(3, 3, "x", true);
  grid->GRID_PUT(3, 2, "y", false);
  grid->GridRepaint();
  EXPECT_EQ(changed->count(), 0);
  // Model index (2, 1) is cell (3, 2), the one put with false.
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 1)).toString(), "y");
}

TEST_F(GridWidgetTest, DeleteClearsTheSelectionWithOneChangePerCellAndOneEnd) {
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) grid->GRID_PUT(r, c, "v", true);
  grid->SetCurrentCell(1, 1);
  // Shift with the arrows stretches the selection from (1, 1) to (2, 2), so four of the six filled
  // cells are cleared and row 3 stays.
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Delete);
  EXPECT_EQ(changed->count(), 4);
  EXPECT_EQ(finished->count(), 1);
  EXPECT_EQ(Cell(2, 2), "");
  EXPECT_EQ(Cell(3, 1), "v");
}

TEST_F(GridWidgetTest, ABlockCopiedWithCtrlCIsPastedElsewhereWithCtrlV) {
  grid->GRID_PUT(1, 1, "Trip", true);
  grid->GRID_PUT(1, 2, " 45", true);
  grid->GRID_PUT(2, 1, "Home", true);
  grid->SetCurrentCell(1, 1);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  // The empty cell (2, 2) still has its place, as the tab with nothing after it.
  EXPECT_EQ(QApplication::clipboard()->text(), "Trip\t 45\nHome\t\n");
  grid->SetCurrentCell(4, 2);  // the block is cut at the grid's edge
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(4, 2), "Trip");
  EXPECT_EQ(Cell(4, 3), " 45");
  EXPECT_EQ(Cell(5, 2), "Home");
  // The block has four cells, but its empty one lands on (5, 3), which is empty already and so
  // counts as no change.
  EXPECT_EQ(changed->count(), 3);
  EXPECT_EQ(finished->count(), 1);
}

TEST_F(GridWidgetTest, HeadingsSelectColumnsAndRowsForACopy) {
  // Each text is its row and column number, so 23 in the copied text can only come from row 2,
  // column 3.
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 3; ++c) grid->GRID_PUT(r, c, std::to_string(r) + std::to_string(c), true);
  QHeaderView* top = grid->horizontalHeader();
  QHeaderView* side = grid->verticalHeader();
  // Clicks the middle of a section, away from its edges, where a press could start a resize. The
  // event goes to the header's viewport, because section positions are measured there.
  const auto click = [](QHeaderView* h, int section, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const int middle = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
    const QPoint at = h->orientation() == Qt::Horizontal ? QPoint(middle, h->height() / 2) : QPoint(h->width() / 2, middle);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, at);
  };
  click(top, 1);
  EXPECT_TRUE(grid->selectionModel()->isColumnSelected(1, {}));
  click(top, 2, Qt::ShiftModifier);
  EXPECT_TRUE(grid->selectionModel()->isColumnSelected(1, {}));
  EXPECT_TRUE(grid->selectionModel()->isColumnSelected(2, {}));
  EXPECT_FALSE(grid->selectionModel()->isColumnSelected(0, {}));
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "12\t13\n22\t23\n32\t33\n42\t43\n52\t53\n");

  // Section 3 is row 4, and the Shift click on section 1 extends the selection upwards to row 2.
  // The copy still runs from top to bottom.
  click(side, 3);
  EXPECT_TRUE(grid->selectionModel()->isRowSelected(3, {}));
  click(side, 1, Qt::ShiftModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "21\t22\t23\n31\t32\t33\n41\t42\t43\n");

  grid->setFocus();
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 15);
  EXPECT_FALSE(grid->IsEditing());  // Ctrl+A is no typed letter
}

TEST_F(GridWidgetTest, TheMenuTellsThePositionCountingSeparators) {
  QSignalSpy chosen(grid.get(), &GridWidget::menuChosen);
  grid->SetCurrentCell(3, 2);
  // Built by hand and sent to the grid directly, so this part does not depend on which key opens a
  // menu on the platform.
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), grid->mapToGlobal(QPoint(0, 0)));
  QApplication::sendEvent(grid.get(), &key);
  EXPECT_TRUE(grid->contextMenu()->isVisible());
  // Index 2 is "Clear All", behind "Clear Row" and the separator, and is reported as 3, counted
  // from 1. Triggering an action from code does not close the menu, hence the close that follows.
  grid->contextMenu()->actions().at(2)->trigger();
  grid->contextMenu()->close();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toInt(), 3);

  // The context-menu key and Shift+F10 open it too.
  Key(Qt::Key_Menu);
  EXPECT_TRUE(grid->contextMenu()->isVisible());
  grid->contextMenu()->close();
  grid->setFocus();
  Key(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_TRUE(grid->contextMenu()->isVisible());
  grid->contextMenu()->close();

  // A right click makes the clicked cell current first.
  const QRect cell = grid->visualRect(grid->model()->index(4, 0));
  // The position is relative to the viewport, so the event has to be sent there and not to the
  // grid. The current cell was (3, 2), so a move to (5, 1) can only come from the click.
  QContextMenuEvent mouse(QContextMenuEvent::Mouse, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(grid->viewport(), &mouse);
  EXPECT_EQ(Current(), (GridPos{5, 1}));
  grid->contextMenu()->close();
}

TEST_F(GridWidgetTest, AnOpenEditIsCommittedOnRequest) {
  grid->SetCurrentCell(2, 3);
  Key(Qt::Key_7);
  ASSERT_TRUE(grid->IsEditing());
  // True says that an open edit was taken. The current cell stays where it is, unlike after Enter,
  // and a second call finds no editor and returns false.
  EXPECT_TRUE(grid->CommitEdit());
  EXPECT_EQ(Cell(2, 3), "7");
  EXPECT_EQ(changed->count(), 1);
  EXPECT_EQ(Current(), (GridPos{2, 3}));
  EXPECT_FALSE(grid->CommitEdit());
}

TEST_F(GridWidgetTest, RowOperationsOfTheCellsShowAtOnce) {
  grid->GRID_PUT(1, 1, "first", true);
  grid->GRID_PUT(2, 1, "second", true);
  // One row goes in above row 1, so "first" moves to row 2, which is model row 1.
  grid->cells().GridInsertRows(1, 1);
  EXPECT_EQ(grid->model()->rowCount(), 6);
  EXPECT_EQ(grid->model()->data(grid->model()->index(1, 0)).toString(), "first");
  // Takes out the new row and "first", leaving 6 - 2 = 4 rows with "second" on top.
  grid->cells().GridDeleteRows(1, 2);
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0)).toString(), "second");
  // The colour value has red in its lowest byte, so 0x0000FF shows as QColor(255, 0, 0), not as
  // blue.
  grid->cells().GridSetPalette(1, 0x0000FF);
  grid->cells().GridSetCellColour(1, 1, 1);
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
}

TEST_F(GridWidgetTest, AScreenReaderSeesATableWithHeadingsAndCellTexts) {
  grid->setAccessibleName("Test grid");
  grid->GRID_PUT(2, 3, " 1,500", true);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid.get());
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Table);
  EXPECT_EQ(iface->text(QAccessible::Name), "Test grid");
  QAccessibleTableInterface* table = iface->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->columnCount(), 3);
  EXPECT_EQ(table->rowCount(), 5);
  // Counted from 0 and without the headings, so this is cell (2, 3).
  QAccessibleInterface* cell = table->cellAt(1, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), " 1,500");
  QAccessibleTableCellInterface* tc = cell->tableCellInterface();
  ASSERT_NE(tc, nullptr);
  const QList<QAccessibleInterface*> headings = tc->columnHeaderCells();
  ASSERT_EQ(headings.size(), 1);
  EXPECT_EQ(headings.at(0)->text(QAccessible::Name), "Income$");
  EXPECT_EQ(tc->rowIndex(), 1);
  EXPECT_EQ(tc->columnIndex(), 2);
  EXPECT_EQ(tc->rowHeaderCells().at(0)->text(QAccessible::Name), "2");
  // The cell offers its text as text, and an empty one is read as "blank".
  QAccessibleTextInterface* text = cell->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(0, -1), " 1,500");
  EXPECT_EQ(text->characterCount(), 6);
  // The end offset is not included: characters 1 and 2 are the 1 and the comma, after the leading
  // blank at 0.
  EXPECT_EQ(text->text(1, 3), "1,");
  QAccessibleInterface* empty = table->cellAt(0, 0);
  EXPECT_EQ(empty->text(QAccessible::Name), "blank");
  // "blank" is only the spoken name; the text itself stays empty, so a reader finds no characters
  // that are not in the cell.
  EXPECT_EQ(empty->textInterface()->characterCount(), 0);
  EXPECT_EQ(empty->role(), QAccessible::Cell);

  // The current cell is the focused child, under the number the view's focus events give it.
  grid->SetCurrentCell(2, 3);
  EXPECT_EQ(iface->focusChild(), cell);
  // Children are numbered row by row with the headings included, so a line has 3 + 1 places and
  // the first line is the column headings. Cell (2, 3) is therefore (1 + 1) * 4 + 2 + 1 = 11, and
  // child 1 is the first column heading.
  EXPECT_EQ(iface->child((1 + 1) * (3 + 1) + 2 + 1), cell);
  EXPECT_EQ(iface->indexOfChild(cell), (1 + 1) * (3 + 1) + 2 + 1);
  EXPECT_EQ(iface->child(1)->role(), QAccessible::ColumnHeader);
  EXPECT_TRUE(cell->state().focused);

  // The editor is named after its cell.
  Key(Qt::Key_7);
  ASSERT_TRUE(grid->IsEditing());
  EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "Income$, row 2");
  // Escape drops the typed 7, so the cell still holds " 1,500" for the check after the insert.
  Key(Qt::Key_Escape);

  // Rows that come and go leave no stale cell behind.
  grid->cells().GridInsertRows(1, 1);
  // The new row on top moves the text from (2, 3) to (3, 3), which is (2, 2) here. The cell is
  // asked for anew, as the earlier pointer belongs to the table before the insert.
  QAccessibleInterface* moved = table->cellAt(2, 2);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->text(QAccessible::Name), " 1,500");
}

}  // namespace
}  // namespace fundscape
