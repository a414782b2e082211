// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and Redo of the plan in the real window: the keys, the menu items and
// their texts, the changed state across a saved point, an open edit, and every
// change of the plan undone back to the first plan file.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <fstream>
#include <iterator>

#include "../../ui/qt/modal_wait.h"
#include "../../ui/qt/rebuild_window_fixture.h"
#include "app/grid_actions.h"
#include "app/plan_files.h"
#include "app/qt/grid_window.h"
#include "app/qt/plan_undo.h"
#include "grid/qt/grid_widget.h"
#include "ui/command_ids.h"
#include "wizard/qt/wizard_window.h"

namespace fundscape::testing {
namespace {

// Plays edits through keys, menu items and window commands, then steps through the history and
// compares the cells, the plan records, the status line and, in the last test, the bytes of two
// saved files. PlanUndoTest looks up the grid and the undo object for each test. Its key helpers
// send to the widget in focus, so a test that works in the grid calls ShowAdvanced() first.
// SaveAs() sets the saved point against which PlanChanged() and the stack's clean state are then
// checked.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PlanUndoTest : public WindowFixture {
 protected:
  // The base SetUp() has to come first, because window and features are read right after it.
  void SetUp() override {
    WindowFixture::SetUp();
    grid = FindGridWindow(*window);
    undo = features.undo;
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(undo, nullptr);
  }

  // Ends with the focus on the grid, since Press() sends its key to whichever widget has the
  // focus.
  void ShowAdvanced() {
    window->DlgProc(cmd::kAdv);
    QApplication::processEvents();
    grid->setFocus(Qt::OtherFocusReason);
  }
  // Types into a cell; the editor stays open until Enter.
  void TypeInto(int row, int col, const QString& text) {
    grid->setFocus(Qt::OtherFocusReason);
    grid->SetCurrentCell(row, col);
    // The focus widget is asked for again before each character: the first key goes to the grid
    // and opens the editor, and the following ones must reach the editor.
    for (const QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
  }
  void Commit(int row, int col, const QString& text) {
    TypeInto(row, col, text);
    Key(Qt::Key_Return);
    QApplication::processEvents();  // the editor commits and closes queued
  }
  // A failed ASSERT_NE leaves only this helper; the calling test is marked as failed but goes on.
  void Press(Qt::Key key, Qt::KeyboardModifiers mods) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, mods);
    QApplication::processEvents();
  }
  void CtrlZ() { Press(Qt::Key_Z, Qt::ControlModifier); }
  void CtrlShiftZ() { Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
  // Finds the item by the number in its data, not by its place in the list. A number that no item
  // carries triggers nothing, so a caller has to check the effect.
  void ChooseFromMenu(int position) {
    for (QAction* a : grid->contextMenu()->actions())
      if (a->data().toInt() == position) a->trigger();
  }
  std::string Cell(int row, int col) { return grid->cells().GetCell(row, col); }
  void SaveAs(const std::filesystem::path& file) {
    dialogs.saveAnswers.push_back(file);
    window->DlgProc(cmd::kSaveAs);
  }

  // Neither pointer is owned here; both are set again in every SetUp().
  GridWidget* grid = nullptr;
  PlanUndo* undo = nullptr;
};

TEST_F(PlanUndoTest, KeysUndoAndRedoACommittedCellAndSayWhat) {
  ShowAdvanced();
  const std::string before = Cell(2, 11);
  Commit(2, 11, "3500");
  ASSERT_EQ(Value(state->A.Lines[2].Exp[0]), '3');
  // Moves the current cell away from the edited one, so that the later check of (2, 11) shows that
  // the undo itself moved it back.
  grid->SetCurrentCell(5, 1);

  CtrlZ();
  EXPECT_EQ(Cell(2, 11), before);
  // The record holds plain digits, while the grid shows the same amount as " 3,000".
  EXPECT_STREQ(state->A.Lines[2].Exp, "3000") << "the record follows at once";
  EXPECT_EQ(window->StatusText(), "  Undone: Edit Exp in Row 2");
  EXPECT_EQ(grid->GridCurrentCell(), (GridPos{2, 11})) << "the current cell goes to the changed cell";

  CtrlShiftZ();
  EXPECT_EQ(Cell(2, 11), "3500");
  EXPECT_STREQ(state->A.Lines[2].Exp, "3500");
  EXPECT_EQ(window->StatusText(), "  Redone: Edit Exp in Row 2");

  // Ctrl+Y stays the calendar-year key.
  const int year = state->settings.ShowYear;
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_NE(state->settings.ShowYear, year);
  EXPECT_EQ(Cell(2, 11), "3500");
  EXPECT_TRUE(undo->Stack().canUndo());
}

// What the status bar said of the last change goes with the next accepted one;
// a refusal within that change (one cell of a pasted block) stays.
TEST_F(PlanUndoTest, TheNextAcceptedChangeTakesTheUndoneAndRefusedTexts) {
  // A Basic Plan value typed and read.
  Type(panel::kRetIncome, "1200");
  Leave();
  CtrlZ();
  ASSERT_EQ(window->StatusText(), "  Undone: Edit Monthly Income");
  Type(panel::kPreSavings, "900");
  Leave();
  ASSERT_EQ(Value(state->B.PreSavings), 900.0);
  EXPECT_EQ(window->StatusText(), "");

  ShowAdvanced();
  Commit(2, 11, "3500");
  CtrlZ();
  ASSERT_EQ(window->StatusText(), "  Undone: Edit Exp in Row 2");
  Commit(3, 11, "1200");
  EXPECT_EQ(window->StatusText(), "");

  CtrlZ();
  CtrlShiftZ();
  ASSERT_EQ(window->StatusText(), "  Redone: Edit Exp in Row 3");
  Commit(4, 11, "1300");
  EXPECT_EQ(window->StatusText(), "");

  Commit(5, 11, "abc");
  // rfind() with position 0 tests only the start of the text, so anything the message adds after
  // the refused value does not matter.
  ASSERT_EQ(window->StatusText().rfind("  Value not accepted: abc", 0), 0u) << window->StatusText();
  Key(Qt::Key_Escape);
  Commit(5, 11, "1400");
  EXPECT_EQ(window->StatusText(), "");

  // A refusal within the accepted change itself stays.
  QApplication::clipboard()->setText(QStringLiteral("10\t100k\n"));
  grid->setFocus(Qt::OtherFocusReason);
  grid->SetCurrentCell(6, 10);
  // The block is one row of two cells: "10" is accepted in (6, 10), and "100k", meant for column
  // 11, is refused. The one change therefore succeeds and still leaves its refusal on the status
  // line.
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(6, 10), "10");
  EXPECT_EQ(window->StatusText().rfind("  Value not accepted: 100k", 0), 0u) << window->StatusText();
}

TEST_F(PlanUndoTest, MenuItemsSayWhatTheyWouldUndoAndAreGreyWithNothing) {
  ShowAdvanced();
  EXPECT_EQ(undo->UndoAction()->text(), "Undo");
  EXPECT_FALSE(undo->UndoAction()->isEnabled());
  EXPECT_FALSE(undo->RedoAction()->isEnabled());
  const QList<QAction*> items = grid->contextMenu()->actions();
  EXPECT_TRUE(items.contains(undo->UndoAction()));
  EXPECT_TRUE(items.contains(undo->RedoAction()));
  QMenu* edit = window->popupMenu("Edit");
  ASSERT_NE(edit, nullptr);
  ASSERT_GE(edit->actions().size(), 3);
  // Both menus hold the very same QAction objects, so a text or an enabled state set once shows in
  // both.
  EXPECT_EQ(edit->actions().at(0), undo->UndoAction());
  EXPECT_EQ(edit->actions().at(1), undo->RedoAction());
  EXPECT_EQ(undo->UndoAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(undo->RedoAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));

  const std::string row5 = Cell(5, 1);
  grid->SetCurrentCell(1, 1);
  window->DlgProc(cmd::kCutRow);
  EXPECT_EQ(undo->UndoAction()->text(), "Undo Cut Row 1");
  EXPECT_TRUE(undo->UndoAction()->isEnabled());
  EXPECT_EQ(undo->RedoAction()->text(), "Redo");

  undo->UndoAction()->trigger();
  EXPECT_EQ(Cell(1, 1), "Current Age");
  EXPECT_EQ(window->StatusText(), "  Undone: Cut Row 1");
  EXPECT_EQ(undo->UndoAction()->text(), "Undo");
  EXPECT_FALSE(undo->UndoAction()->isEnabled());
  EXPECT_EQ(undo->RedoAction()->text(), "Redo Cut Row 1");
  undo->RedoAction()->trigger();
  // Cutting row 1 moves the rows below it up, which brings "Retirement" from row 2 into row 1.
  EXPECT_EQ(Cell(1, 1), "Retirement");
  EXPECT_EQ(Cell(5, 1), row5);
}

TEST_F(PlanUndoTest, TheChangedStateFollowsTheHistoryAcrossTheSavedPoint) {
  const auto file = folder / "plans" / "mine.pln";
  SaveAs(file);
  ShowAdvanced();
  Commit(2, 11, "4200");
  window->DlgProc(cmd::kStd);
  Type(panel::kPreSavings, "800");
  Leave();
  EXPECT_TRUE(PlanChanged(*state));

  CtrlZ();  // the savings
  EXPECT_EQ(window->SelectedTab(), 1);
  EXPECT_TRUE(PlanChanged(*state));
  CtrlZ();  // the cell, on its own page
  EXPECT_EQ(window->SelectedTab(), 2);
  EXPECT_EQ(state->settings.BasicCalc, 0);
  EXPECT_FALSE(PlanChanged(*state)) << "back at the saved plan";
  EXPECT_TRUE(undo->Stack().isClean());
  // Close does not ask.
  const std::size_t asked = dialogs.messages.size();
  // With this setting at 0 a changed plan makes the close ask, as the next test shows, so no new
  // message here means that the plan counted as unchanged.
  state->settings.AutoSaveSession = 0;
  EXPECT_TRUE(Close());
  EXPECT_EQ(dialogs.messages.size(), asked);
}

TEST_F(PlanUndoTest, RedoingAwayFromTheSavedPointMakesTheCloseAsk) {
  SaveAs(folder / "plans" / "mine.pln");
  ShowAdvanced();
  Commit(3, 1, "Car");
  CtrlZ();
  EXPECT_FALSE(PlanChanged(*state));
  CtrlShiftZ();
  EXPECT_TRUE(PlanChanged(*state));
  state->settings.AutoSaveSession = 0;
  dialogs.msgBoxAnswers.push_back(2);  // Cancel
  // Cancel keeps the window open, which the save and the undo below still need.
  EXPECT_FALSE(Close());
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().text, "The file has been changed. Save the changes?");

  // Saving here moves the saved point.
  window->DlgProc(cmd::kSave);
  EXPECT_FALSE(PlanChanged(*state));
  // The saved plan now includes "Car", so undoing that edit leads away from the saved point,
  // although the plan without it was once saved too.
  CtrlZ();
  EXPECT_TRUE(PlanChanged(*state));
}

TEST_F(PlanUndoTest, AnExampleUndoneIsTheSavedPlanAgain) {
  SaveAs(folder / "plans" / "mine.pln");
  ShowAdvanced();
  ChooseFromMenu(grid_action::kExample2);
  EXPECT_EQ(Cell(2, 1), "Family Trip");
  EXPECT_FALSE(PlanChanged(*state)) << "an example counts as unchanged";
  CtrlZ();
  EXPECT_EQ(window->StatusText(), "  Undone: Load Example 2");
  EXPECT_EQ(Cell(2, 1), "Retirement");
  EXPECT_FALSE(PlanChanged(*state));
  const std::size_t asked = dialogs.messages.size();
  state->settings.AutoSaveSession = 0;
  EXPECT_TRUE(Close());
  EXPECT_EQ(dialogs.messages.size(), asked);
}

TEST_F(PlanUndoTest, UndoInAnOpenCellEditUndoesTheTypingFirst) {
  ShowAdvanced();
  Commit(2, 11, "3600");
  TypeInto(3, 1, "Boat");
  ASSERT_TRUE(grid->IsEditing());
  CtrlZ();
  EXPECT_TRUE(grid->IsEditing()) << "the editor stays open with the cell's text";
  ASSERT_NE(grid->OpenLineEditor(), nullptr);
  EXPECT_EQ(grid->OpenLineEditor()->text(), "");
  EXPECT_EQ(Cell(2, 11), "3600") << "the committed cell is not undone yet";
  // With no typing left to take back, the same key closes the editor and reaches the plan's
  // history: row 2 goes from "3600" back to " 3,000". "Boat" was never committed, so it leaves no
  // step.
  CtrlZ();
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(Cell(3, 1), "");
  EXPECT_EQ(Cell(2, 11), " 3,000");
  EXPECT_EQ(window->StatusText(), "  Undone: Edit Exp in Row 2");
}

TEST_F(PlanUndoTest, UndoInABasicBoxUndoesTheTypingFirst) {
  Type(panel::kRetIncome, "1200");
  Leave();
  ASSERT_EQ(Value(state->B.RetIncome), 1200.0);
  Type(panel::kPreSavings, "900");
  QLineEdit* savings = Combo(panel::kPreSavings)->lineEdit();
  ASSERT_EQ(QApplication::focusWidget(), Combo(panel::kPreSavings));
  // "900" has not been read into the plan, because Leave() was not called. The first Ctrl+Z only
  // puts the box's text back to "500"; the second undoes the 1,200 already read as Monthly Income.
  CtrlZ();
  EXPECT_EQ(savings->text(), "500");
  EXPECT_EQ(Value(state->B.RetIncome), 1200.0);
  CtrlZ();
  EXPECT_EQ(Value(state->B.RetIncome), 1000.0);
  EXPECT_EQ(Panel().Text(panel::kRetIncome), "1,000");
  EXPECT_EQ(window->StatusText(), "  Undone: Edit Monthly Income");
  EXPECT_FALSE(PlanChanged(*state));
}

// The popup takes the focus from the box, which reads what was typed: its
// Undo names that change and puts the box back.
TEST_F(PlanUndoTest, TheEditPopupsUndoNamesWhatWasJustTyped) {
  Type(panel::kRetIncome, "1200");
  Leave();
  Type(panel::kPreSavings, "900");
  QMenu* edit = window->popupMenu("Edit");
  window->PopupEditMenu(Combo(panel::kPreSavings)->mapToGlobal(QPoint(5, 5)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
  EXPECT_EQ(undo->UndoAction()->text(), "Undo Edit Monthly Savings");
  EXPECT_TRUE(undo->UndoAction()->isEnabled());
  // The popup is closed and the pending events are run before the action is triggered directly, so
  // the undo does not run under an open menu.
  edit->close();
  QApplication::processEvents();
  undo->UndoAction()->trigger();  // as the item does
  EXPECT_EQ(Panel().Text(panel::kPreSavings), "500");
  EXPECT_EQ(Value(state->B.PreSavings), 500.0);
  EXPECT_EQ(Value(state->B.RetIncome), 1200.0);
}

TEST_F(PlanUndoTest, AHundredStepsAndMoreAreKept) {
  SaveAs(folder / "plans" / "mine.pln");
  ShowAdvanced();
  constexpr int kPresses = 110;
  // Presses 0 to 49 go down rows 1 to 50 of column 7, 50 to 99 down the same rows of column 8, and
  // 100 to 109 down rows 1 to 10 of column 9.
  for (int i = 0; i < kPresses; ++i) {
    // A press on another cell each time, so that no two merge.
    grid->SetCurrentCell(1 + i % 50, 7 + i / 50);
    window->DlgProc(cmd::kRaise);
  }
  // An equal count shows both that no presses merged and that no old step was dropped.
  EXPECT_EQ(undo->Stack().count(), kPresses);
  for (int i = 0; i < kPresses; ++i) undo->Undo();
  EXPECT_FALSE(undo->Stack().canUndo());
  EXPECT_FALSE(PlanChanged(*state));
}

TEST_F(PlanUndoTest, ARunOfRaisePressesIsOneStep) {
  ShowAdvanced();
  grid->SetCurrentCell(2, 8);
  for (int i = 0; i < 3; ++i) window->DlgProc(cmd::kRaise);
  window->DlgProc(cmd::kLower);
  // Three presses up and one down make two up in all: 1,000 becomes 1,200 at 100 a press. The
  // change of direction does not end the run.
  EXPECT_EQ(Cell(2, 8), " 1,200");
  EXPECT_EQ(undo->Stack().count(), 1);
  EXPECT_EQ(undo->UndoAction()->text(), "Undo Raise/Lower Work in Row 2");
  CtrlZ();
  EXPECT_EQ(Cell(2, 8), " 1,000");
  EXPECT_FALSE(PlanChanged(*state));
  // On another cell, a new run.
  window->DlgProc(cmd::kRaise);
  grid->SetCurrentCell(2, 9);
  window->DlgProc(cmd::kRaise);
  // The raise after the undo replaces the undone step, since a QUndoStack drops what could be
  // redone when a new command is pushed. The raise on (2, 9) adds the second step, so the count is
  // 2 and not 3.
  EXPECT_EQ(undo->Stack().count(), 2);
}

TEST_F(PlanUndoTest, NewAndOpenStartANewHistory) {
  ShowAdvanced();
  Commit(3, 1, "Car");
  ASSERT_TRUE(undo->Stack().canUndo());
  dialogs.msgBoxAnswers.push_back(7);  // No: do not save
  window->DlgProc(cmd::kNew);
  EXPECT_FALSE(undo->Stack().canUndo());
  EXPECT_TRUE(undo->Stack().isClean());
  // With an empty history the key must do nothing; "Car" from the plan before must not come back.
  CtrlZ();
  EXPECT_EQ(Cell(3, 1), "");
}

// Every command that changes the plan, through the window's own paths, then
// undone back to the start: the plan file is the first one, byte for byte.
TEST_F(PlanUndoTest, EveryChangeUndoesBackToTheFirstPlanFile) {
  namespace a = grid_action;
  // Saved before any change, this file is what the plan has to match after the last undo.
  const auto first = folder / "plans" / "first.pln";
  SaveAs(first);

  ShowAdvanced();
  Commit(2, 11, "350000");
  grid->SetCurrentCell(4, 1);
  // Two rows of two cells, pasted from (4, 1) on: "Car" and "72", below them an empty cell and
  // "Boat". The whole block is one step, named after its first row.
  QApplication::clipboard()->setText(QStringLiteral("Car\t72\n\tBoat"));
  grid->setFocus(Qt::OtherFocusReason);
  Press(Qt::Key_V, Qt::ControlModifier);
  grid->SetCurrentCell(4, 1);
  Press(Qt::Key_Delete, Qt::NoModifier);
  grid->SetCurrentCell(1, 6);
  ChooseFromMenu(a::kClearCell);
  grid->SetCurrentCell(2, 1);
  window->DlgProc(cmd::kClearRow);
  // Copying leaves the plan as it is and adds no step: the expected texts go from "Clear Row 2"
  // straight to "Cut Row 1".
  window->DlgProc(cmd::kCopyRow);
  grid->SetCurrentCell(1, 1);
  window->DlgProc(cmd::kCutRow);
  grid->SetCurrentCell(6, 1);
  window->DlgProc(cmd::kPasteRow);
  grid->SetCurrentCell(1, 1);
  window->DlgProc(cmd::kInsertRow);
  // Takes out the row just inserted, yet both commands stay in the history as steps of their own.
  window->DlgProc(cmd::kDeleteRow);
  window->DlgProc(cmd::kSort);
  grid->SetCurrentCell(2, 2);
  for (int i = 0; i < 3; ++i) window->DlgProc(cmd::kRaise);
  window->DlgProc(cmd::kLower);
  dialogs.msgBoxAnswers.push_back(7);  // the example asks to save the changed plan first: No
  ChooseFromMenu(a::kExample2);
  window->DlgProc(cmd::kClearPlan);
  dialogs.msgBoxAnswers.push_back(7);
  ChooseFromMenu(a::kExample1);
  // The handler is set up before the command, because the wizard is modal and holds up the test
  // until it closes. It presses Next until the wizard is gone; the limit of 20 ends the loop if it
  // stays open.
  WhenModal([](QWidget* w) {
    auto* wizard = qobject_cast<WizardWindow*>(w);
    ASSERT_NE(wizard, nullptr);
    for (int guard = 0; guard < 20 && wizard->isVisible(); ++guard)
      qobject_cast<QPushButton*>(wizard->Control(cmd::kWizardNext))->click();
  });
  window->DlgProc(cmd::kWizard);
  // The window has to be active again after the modal wizard, or the typing below would not find
  // the focus where it needs it.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  window->DlgProc(cmd::kStd);
  Type(panel::kPreSavings, "700");
  Leave();
  Combo(panel::kRetExpenses)->setFocus();
  Combo(panel::kRetExpenses)->setCurrentIndex(3);
  // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(), so
  // the test emits it itself.
  emit Combo(panel::kRetExpenses)->activated(3);
  QApplication::processEvents();
  Panel().FixedNWBox()->click();
  QApplication::processEvents();
  WhenModal([](QWidget* w) {
    auto* wizard = qobject_cast<WizardWindow*>(w);
    ASSERT_NE(wizard, nullptr);
    for (int guard = 0; guard < 20 && wizard->isVisible(); ++guard)
      qobject_cast<QPushButton*>(wizard->Control(cmd::kWizardNext))->click();
  });
  // The same command as before, but now with the Basic Plan shown, so the step is named "Basic
  // Plan Wizard".
  window->DlgProc(cmd::kWizard);
  ASSERT_TRUE(PlanChanged(*state));
  std::vector<std::string> texts;
  for (int i = 0; i < undo->Stack().count(); ++i) texts.push_back(undo->Stack().text(i).toStdString());
  // Oldest step first, as text(0) is the bottom of the stack. The four raise and lower presses
  // count as one entry, which makes 19 in all.
  const std::vector<std::string> expected = {
      "Edit Exp in Row 2", "Paste into Row 4", "Clear Desc in Row 4", "Clear Lump Sum Income in Row 1",
      "Clear Row 2", "Cut Row 1", "Paste Row 6", "Insert Row 1", "Delete Row 1", "Sort Advanced Plan",
      "Raise/Lower Age in Row 2", "Load Example 2", "Clear All Rows", "Load Example 1", "Advanced Plan Wizard",
      "Edit Monthly Savings", "Edit Monthly Expenses", "Check Fixed Retirement NW", "Basic Plan Wizard"};
  EXPECT_EQ(texts, expected);

  int steps = 0;
  // The limit of 100 ends the loop if an undo fails to move the stack down.
  while (undo->Stack().canUndo() && steps < 100) {
    undo->Undo();
    ++steps;
  }
  EXPECT_EQ(steps, static_cast<int>(expected.size()));
  EXPECT_FALSE(PlanChanged(*state));
  const auto back = folder / "plans" / "back.pln";
  SaveAs(back);
  // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print the contents of both
  // files.
  EXPECT_TRUE(FileBytes(first) == FileBytes(back)) << "the plan file differs after " << steps << " undos";

  // And forward again to the last plan.
  while (undo->Stack().canRedo()) undo->Redo();
  // Saving back.pln moved the saved point to the first plan but kept the steps to redo, so the
  // last plan counts as changed.
  EXPECT_TRUE(PlanChanged(*state));
}

}  // namespace
}  // namespace fundscape::testing
