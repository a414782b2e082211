// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced Plan grid in the real window.
#include <malloc.h>

#include <cstddef>
#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>

#include "../../ui/qt/rebuild_window_fixture.h"
#include "grid/qt/grid_widget.h"
#include "app/qt/grid_window.h"
#include "model/advanced_inputs.h"
#include "model/plan_records.h"
#include "storage/plan_file.h"
#include "ui/command_ids.h"
#include "platform/qt/qt_colors.h"
#include "ui/qt/toolbar_button.h"

namespace fundscape::testing {
namespace {

class GridWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    grid = FindGridWindow(*window);
    ASSERT_NE(grid, nullptr);
  }

  void ShowAdvanced() {
    window->DlgProc(cmd::kAdv);
    QApplication::processEvents();
    grid->setFocus(Qt::OtherFocusReason);
  }
  void TypeInto(int row, int col, const QString& text) {
    grid->setFocus(Qt::OtherFocusReason);
    grid->SetCurrentCell(row, col);
    // The first key opens the editor, which takes the others.
    for (const QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
  }
  // The End NW$ text of the Advanced results row for `age`; "-" when not listed.
  std::string EndNW(int age) {
    for (const ResultsRow& r : plan->AdvancedResults().Model()->Rows())
      if (r.age == age) return r.cells[4];
    return "-";
  }
  void ChooseFromMenu(int position) {
    for (QAction* a : grid->contextMenu()->actions())
      if (a->data().toInt() == position) a->trigger();
  }

  GridWidget* grid = nullptr;
};

TEST_F(GridWindowTest, IsTheAdvancedPagesGridWithItsShadeAndColumns) {
  EXPECT_EQ(window->control(cmd::kGrid), grid);
  EXPECT_EQ(grid->parentWidget(), window->advancedPage());
  EXPECT_EQ(state->grid, &grid->cells());
  EXPECT_EQ(grid->model()->rowCount(), 100);
  EXPECT_EQ(grid->model()->columnCount(), 12);
  EXPECT_EQ(grid->cells().Shade(), RGB(246, 247, 249));
  for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()})
    EXPECT_EQ(header->palette().color(QPalette::Button), QColor(246, 247, 249)) << "the headings wear the shade";
  EXPECT_EQ(grid->font().family(), window->fonts().regular.family());
  EXPECT_EQ(grid->GRID_GET(1, 1), "Current Age");  // the start-up plan is shown
  EXPECT_EQ(grid->GRID_GET(1, 6), " 25,000");
  ShowAdvanced();
  const int h = window->height();
  const int bar = state->settings.VABarTop;
  ASSERT_EQ(Value(state->settings.HideDetails), 1);
  EXPECT_EQ(grid->height(), h - bar - 130);
  window->DlgProc(cmd::kDetails);  // with the results table the grid is at most 240 high
  EXPECT_EQ(grid->height(), std::min(240, h - bar - 130));
  EXPECT_EQ(grid->width(), window->width() - 20);
}

TEST_F(GridWindowTest, TypingIntoACellChangesTheResults) {
  ShowAdvanced();
  const std::string before = EndNW(40);
  TypeInto(1, 8, "900");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->GRID_GET(1, 8), "900");
  EXPECT_EQ(ReadText(state->A.Lines[1].Work), "900");
  EXPECT_NE(EndNW(40), before);
}

TEST_F(GridWindowTest, AnEditWhileTheBasicPlanShowsCountsOnlyOnceTheAdvancedPlanIsShown) {
  ASSERT_EQ(Value(state->settings.BasicCalc), 1);
  const int rows = plan->AdvancedResults().Model()->rowCount();
  // The delegate's way of taking a typed value.
  grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("40"));
  EXPECT_EQ(Value(state->A.AgeNow), 30);
  EXPECT_EQ(plan->AdvancedResults().Model()->rowCount(), rows);
  window->DlgProc(cmd::kAdv);
  EXPECT_EQ(Value(state->A.AgeNow), 40);
  EXPECT_EQ(plan->AdvancedResults().Model()->Rows().front().age, 40);
}

TEST_F(GridWindowTest, AnOpenCellEditIsSavedByCtrlS) {
  ShowAdvanced();
  const std::filesystem::path file = paths.plansDir / "edited.pln";
  dialogs.saveAnswers = {file};
  TypeInto(1, 2, "44");
  ASSERT_TRUE(grid->IsEditing());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(ReadText(state->tempA.Lines[1].Age), "44");
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Value(state->A.AgeNow), 44);
}

TEST_F(GridWindowTest, APlanWhoseOnlyChangeIsAnOpenEditIsOfferedForSaving) {
  ShowAdvanced();
  TypeInto(2, 11, "3500");
  ASSERT_TRUE(grid->IsEditing());
  dialogs.msgBoxAnswers = {mb::kIdCancel};
  EXPECT_FALSE(Close());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "The file has been changed. Save the changes?");
}

// A command that is no file command still takes the open edit first: the
// plan switch must not leave the typed value out of the next save.
TEST_F(GridWindowTest, AnOpenEditReachesTheFileWhenTheStdButtonComesFirst) {
  ShowAdvanced();
  TypeInto(2, 11, "3500");
  ASSERT_TRUE(grid->IsEditing());
  window->button(cmd::kStd)->defaultAction()->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(grid->IsEditing());
  const std::filesystem::path file = paths.plansDir / "switched.pln";
  dialogs.saveAnswers = {file};
  window->DlgProc(cmd::kSaveAs);
  EXPECT_EQ(window->StatusText(), "  File saved");
  BasicPlanRecord B;
  AdvancedPlanRecord A;
  ASSERT_EQ(ReadPlanFile(file, B, A), PlanReadResult::Ok);
  EXPECT_EQ(ReadText(A.Lines[2].Exp), "3500");
  EXPECT_EQ(grid->GRID_GET(2, 11), "3500");
  // What was saved is the plan: closing asks nothing.
  EXPECT_TRUE(Close());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(GridWindowTest, LoadExample2FromTheMenuLeavesThePlanUnchanged) {
  ShowAdvanced();
  ChooseFromMenu(15);
  EXPECT_EQ(window->StatusText(), "  Advanced Plan Loaded ... Example 2");
  EXPECT_EQ(Value(state->A.ZeroYear), 95);
  EXPECT_EQ(grid->GRID_GET(8, 1), "SocSec");
  EXPECT_EQ(EndNW(96), "-");
  // Closing asks nothing: the example is the unchanged plan.
  EXPECT_TRUE(Close());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(GridWindowTest, LoadExampleAsksBeforeUnsavedLinesAreLost) {
  ShowAdvanced();
  const std::filesystem::path file = paths.plansDir / "mine.pln";
  dialogs.saveAnswers = {file};
  window->DlgProc(cmd::kSaveAs);
  ASSERT_TRUE(std::filesystem::exists(file));
  TypeInto(2, 1, "My own");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();

  dialogs.msgBoxAnswers = {mb::kIdCancel};
  ChooseFromMenu(14);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Save changes to the current file?");
  EXPECT_EQ(dialogs.messages[0].title, "Save Changes");
  EXPECT_EQ(grid->GRID_GET(2, 1), "My own");  // Cancel stops

  dialogs.msgBoxAnswers = {mb::kIdYes};
  ChooseFromMenu(15);
  EXPECT_EQ(grid->GRID_GET(8, 1), "SocSec");
  EXPECT_EQ(window->StatusText(), "  Advanced Plan Loaded ... Example 2");
  static BasicPlanRecord B;
  static AdvancedPlanRecord A;
  ASSERT_EQ(ReadPlanFile(file, B, A), PlanReadResult::Ok);
  EXPECT_EQ(ReadText(A.Lines[2].Desc), "My own");  // Yes saved the lines first

  // The example is unchanged: loading the other one asks nothing.
  dialogs.messages.clear();
  ChooseFromMenu(14);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(grid->GRID_GET(3, 1), "");
}

TEST_F(GridWindowTest, RowCommandsRecalculateAndKeepHundredRows) {
  ShowAdvanced();
  grid->SetCurrentCell(1, 3);
  window->DlgProc(cmd::kCutRow);
  EXPECT_EQ(window->StatusText(), "  Copied row  1");
  EXPECT_EQ(grid->model()->rowCount(), 100);
  EXPECT_EQ(grid->GRID_GET(1, 1), "Retirement");
  EXPECT_EQ(Value(state->A.AgeNow), 20);  // no current-age line left
  grid->SetCurrentCell(2, 1);
  window->DlgProc(cmd::kPasteRow);
  EXPECT_EQ(grid->GRID_GET(2, 1), "Current Age");
  EXPECT_EQ(Value(state->A.AgeNow), 30);
  window->DlgProc(cmd::kSort);
  EXPECT_EQ(grid->GRID_GET(1, 1), "Current Age");
}

TEST_F(GridWindowTest, RaisingTheAgeRecalculates) {
  ShowAdvanced();
  grid->SetCurrentCell(1, 2);
  window->DlgProc(cmd::kRaise);
  EXPECT_EQ(grid->GRID_GET(1, 2), " 31");
  EXPECT_EQ(Value(state->A.AgeNow), 31);
  window->DlgProc(cmd::kLower);
  EXPECT_EQ(Value(state->A.AgeNow), 30);
}

TEST_F(GridWindowTest, AButtonPressedDuringAnEditTakesTheEditFirst) {
  ShowAdvanced();
  TypeInto(2, 1, "Moved");
  ASSERT_TRUE(grid->IsEditing());
  window->DlgProc(cmd::kCutRow);  // a toolbar button leaves the focus in the editor
  EXPECT_EQ(state->rowCopy.desc, "Moved");
  EXPECT_FALSE(grid->IsEditing());
}

TEST_F(GridWindowTest, GoToYearSelectsTheAgeInTheResultsTable) {
  if (state->settings.HideDetails != 0) window->DlgProc(cmd::kDetails);
  ShowAdvanced();
  grid->SetCurrentCell(2, 5);  // Retirement, 65
  window->DlgProc(cmd::kGoTo);
  ResultsView& table = plan->AdvancedResults();
  EXPECT_TRUE(table.hasFocus());
  EXPECT_EQ(table.SelectedAge(), 65);
}

TEST_F(GridWindowTest, ANewIncomeColourReachesColumnsSixToNineOnly) {
  const int32_t green = RGB(10, 200, 30);
  dialogs.colourAnswers = {green};
  window->DlgProc(cmd::kColorInc);
  EXPECT_EQ(Value(state->settings.cInc), green);
  for (int c = 1; c <= 12; ++c) {
    const QColor shown = grid->model()->data(grid->model()->index(99, c - 1), Qt::BackgroundRole).value<QColor>();
    EXPECT_EQ(shown == ToQColor(green), c >= 6 && c <= 9) << c;
  }
}

TEST_F(GridWindowTest, InfoShowsTheInstructions) {
  window->DlgProc(cmd::kGridInfo);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Advance Financial Plan Input Instructions");
  EXPECT_EQ(dialogs.messages[0].style, 8256);
}

TEST_F(GridWindowTest, RowCommandsLeaveTheCurrentCellWhereItWas) {
  ShowAdvanced();
  // Insert: the keys that follow go into the new empty row, not the line that moved down.
  grid->SetCurrentCell(2, 1);
  window->DlgProc(cmd::kInsertRow);
  EXPECT_EQ(grid->GridCurrentCell(), (GridPos{2, 1}));
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 0));
  TypeInto(2, 1, "New");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->GRID_GET(2, 1), "New");
  EXPECT_EQ(grid->GRID_GET(3, 1), "Retirement");

  // Delete twice on row 2: the second removes the line that moved up, never the one above.
  grid->SetCurrentCell(2, 3);
  window->DlgProc(cmd::kDeleteRow);
  EXPECT_EQ(grid->GridCurrentCell(), (GridPos{2, 3}));
  EXPECT_EQ(grid->GRID_GET(2, 1), "Retirement");
  window->DlgProc(cmd::kDeleteRow);
  EXPECT_EQ(grid->GRID_GET(1, 1), "Current Age");
  EXPECT_EQ(grid->GRID_GET(2, 1), "");

  // Cut the same way, on the last row as well.
  window->DlgProc(cmd::kClearPlan);
  for (int r = 1; r <= 3; ++r) grid->GRID_PUT(r, 1, "line " + std::to_string(r), true);
  grid->SetCurrentCell(1, 2);
  window->DlgProc(cmd::kCutRow);
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
  window->DlgProc(cmd::kCutRow);
  EXPECT_EQ(grid->GRID_GET(1, 1), "line 3");
  EXPECT_EQ(state->rowCopy.desc, "line 2");
  grid->GRID_PUT(100, 1, "last", true);
  grid->SetCurrentCell(100, 4);
  window->DlgProc(cmd::kCutRow);
  EXPECT_EQ(state->rowCopy.desc, "last");
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(99, 3));
}

TEST_F(GridWindowTest, ClearCellFromTheMenuRecalculatesAsDeleteDoes) {
  ShowAdvanced();
  const std::string before = EndNW(40);
  grid->SetCurrentCell(1, 6);  // the starting net worth, 25,000
  ChooseFromMenu(1);
  EXPECT_EQ(grid->GRID_GET(1, 6), "");
  EXPECT_EQ(Value(state->A.CurrentNW), 0.0);
  EXPECT_NE(EndNW(40), before);
}

TEST_F(GridWindowTest, QuotedCellsFromASpreadsheetPasteAsTheirCells) {
  ShowAdvanced();
  QApplication::clipboard()->setText(QStringLiteral("\"Trip\tEurope\"\t45\t\t\t\t\t\t\t\t\"15,000\"\n"));
  grid->SetCurrentCell(3, 1);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->GRID_GET(3, 1), "Trip\tEurope");
  EXPECT_EQ(grid->GRID_GET(3, 2), "45");
  EXPECT_EQ(grid->GRID_GET(3, 3), "");  // the rate is not the 45
  EXPECT_EQ(grid->GRID_GET(3, 10), "15,000");
  EXPECT_EQ(ReadText(state->A.Lines[3].LumpExp), "15000");
  EXPECT_EQ(ReadText(state->A.Lines[3].Age), "45");
}

TEST_F(GridWindowTest, ABlockCopiedAndPastedBackGivesTheSameCells) {
  ShowAdvanced();
  grid->GRID_PUT(3, 1, "Trip\tEurope \"2030\"", true);
  grid->GRID_PUT(4, 1, "ends in CR\r", true);
  grid->GRID_PUT(5, 1, "two\nlines", true);  // a value cell holds only numbers
  std::vector<std::string> before;
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 12; ++c) before.push_back(grid->GRID_GET(r, c));
  grid->SetCurrentCell(1, 1);
  grid->selectionModel()->select(QItemSelection(grid->model()->index(0, 0), grid->model()->index(4, 11)),
                                 QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->hasHtml());
  EXPECT_TRUE(copied->html().contains(QStringLiteral("<td>Current Age</td>")));
  const QString html = copied->html();

  // Through the text, then through the HTML alone as a program offering only that would.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      auto* only = new QMimeData;
      only->setHtml(html);
      QApplication::clipboard()->setMimeData(only);
    }
    window->DlgProc(cmd::kClearPlan);
    ASSERT_EQ(grid->GRID_GET(1, 1), "");
    grid->SetCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    std::vector<std::string> after;
    for (int r = 1; r <= 5; ++r)
      for (int c = 1; c <= 12; ++c) after.push_back(grid->GRID_GET(r, c));
    EXPECT_EQ(after, before) << pass;
  }
}

TEST_F(GridWindowTest, AValueAPlanCannotHoldIsRefusedWhenCommitted) {
  ShowAdvanced();
  for (const char* typed : {"1e999", "1e30"}) {
    TypeInto(1, 6, QString::fromLatin1(typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->GRID_GET(1, 6), " 25,000") << typed;
    EXPECT_EQ(window->StatusText().rfind("  Value not accepted: " + std::string(typed), 0), 0u) << window->StatusText();
    EXPECT_EQ(Value(state->A.CurrentNW), 25000.0);
  }
  // Pasted the same way; the other cells of the block are taken.
  QApplication::clipboard()->setText(QStringLiteral("Big\t1e999\n"));
  grid->SetCurrentCell(3, 1);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->GRID_GET(3, 1), "Big");
  EXPECT_EQ(grid->GRID_GET(3, 2), "");

  // A block copied from a spreadsheet keeps its money; what is no number is refused.
  QApplication::clipboard()->setText(QStringLiteral("Sale\t70\t\t\t\t$100,000\t(2,500)\t100k\n"));
  grid->SetCurrentCell(5, 1);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->GRID_GET(5, 6), "100,000");
  EXPECT_EQ(grid->GRID_GET(5, 7), "-2,500");
  EXPECT_EQ(grid->GRID_GET(5, 8), "");
  EXPECT_EQ(window->StatusText().rfind("  Value not accepted: 100k", 0), 0u) << window->StatusText();
  GetAdvancedInputs(state->A, grid->cells());
  EXPECT_EQ(ReadText(state->A.Lines[5].LumpInc), "100000");
  EXPECT_EQ(ReadText(state->A.Lines[5].SocSec), "-2500");

  // A description is cut to what a plan keeps, so the cell shows what is saved.
  const std::string longDesc(120, 'x');
  TypeInto(4, 1, QString::fromStdString(longDesc));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->GRID_GET(4, 1), std::string(99, 'x'));
  EXPECT_EQ(ReadText(state->A.Lines[4].Desc), std::string(99, 'x'));
}

// The heap's live bytes: the sanitizer's count in a sanitizer build (freed
// blocks it still holds back do not count), malloc's otherwise.
std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Each committed edit repaints the grid and its headings; what that paints
// must not pile up (the undo history alone is capped).
TEST_F(GridWindowTest, ThousandsOfEditsDoNotPileUpMemory) {
  ShowAdvanced();
  auto edit = [this](int i) {
    TypeInto(1 + i % 10, 6, QString::number(1000 + i));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    grid->horizontalHeader()->viewport()->repaint();
    grid->verticalHeader()->viewport()->repaint();
    // The closed editors go as they do in the program's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  for (int i = 0; i < 250; ++i) edit(i);  // past the undo history's cap
  const std::size_t before = LiveHeapBytes();
  constexpr int kEdits = 1000;
  for (int i = 0; i < kEdits; ++i) edit(250 + i);
  const std::size_t after = LiveHeapBytes();
  const double perEdit = after > before ? static_cast<double>(after - before) / kEdits : 0.0;
  // The headings' pictures took several KB an edit; Qt's own caches settle far below this.
  EXPECT_LT(perEdit, 1000.0) << "bytes kept per edit; " << before << " before, " << after << " after";
}

TEST_F(GridWindowTest, AScreenReaderHearsTheCellBeingEditedAndBlankCells) {
  ShowAdvanced();
  TypeInto(3, 2, "4");
  ASSERT_TRUE(grid->IsEditing());
  EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "Age, row 3");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
  ASSERT_NE(table->tableInterface(), nullptr);
  EXPECT_EQ(table->tableInterface()->cellAt(2, 1)->text(QAccessible::Name), "blank");
  QAccessibleInterface* age = table->tableInterface()->cellAt(0, 1);
  EXPECT_EQ(age->text(QAccessible::Name), " 30");
  ASSERT_NE(age->tableCellInterface(), nullptr);
  EXPECT_EQ(age->tableCellInterface()->columnHeaderCells().at(0)->text(QAccessible::Name), "Age");
}

TEST_F(GridWindowTest, TheStatesGridGoesBackToMemoryWithTheWindow) {
  AppState* s = state.get();
  window->close();
  window.reset();
  EXPECT_EQ(s->grid, &s->memoryGrid);
}

}  // namespace
}  // namespace fundscape::testing
