// SPDX-License-Identifier: GPL-3.0-or-later
#include <QHeaderView>
#include <QTabWidget>

#include "rebuild_window_fixture.h"
#include "ui/command_ids.h"
#include "platform/qt/qt_colors.h"

namespace fundscape::testing {
namespace {

using ResultsViewTest = WindowFixture;

// The tests count columns from 1 and Qt from 0, so column 1 is section 0. The helpers below shift
// in the same way.
std::string Heading(ResultsView& view, int col) {
  return view.Model()->headerData(col - 1, Qt::Horizontal).toString().toStdString();
}
int Width(ResultsView& view, int col) { return view.horizontalHeader()->sectionSize(col - 1); }
bool RightAligned(ResultsView& view, int col) {
  // Reads the alignment from row 0, so the table must have at least one row.
  const auto a = view.Model()->data(view.Model()->index(0, col - 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
  // Tests the one flag, since an alignment value may also carry a vertical part.
  return (a & Qt::AlignRight) != 0;
}

TEST_F(ResultsViewTest, BothTablesAreReportsWithOneWholeRowSelectedAtATime) {
  for (ResultsView* view : {&plan->BasicResults(), &plan->AdvancedResults()}) {
    EXPECT_TRUE(view->showGrid());
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(view->verticalHeader()->isVisible());
    const QPalette p = view->palette();
    // With equal colours in both groups the selected row looks the same when the focus is
    // elsewhere.
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
  }
  EXPECT_EQ(plan->BasicResults().parentWidget(), window->basicPage());
  // Positions are relative to the parent page and not to the window.
  EXPECT_EQ(plan->BasicResults().pos(), QPoint(0, 200));
  EXPECT_EQ(plan->AdvancedResults().parentWidget(), window->advancedPage());
  EXPECT_EQ(plan->AdvancedResults().pos(), QPoint(0, 250));
}

TEST_F(ResultsViewTest, TheBasicTableHasItsSeventeenColumns) {
  ResultsView& v = plan->BasicResults();
  ASSERT_EQ(v.Model()->columnCount(), 17);
  struct Case {
    int col;
    const char* heading;
    int width;
    bool right;
  };
  // A sample of the seventeen columns. Age alone is not right aligned here, and the last column is
  // a wide one with no heading.
  const Case cases[] = {{1, "Age", 50, false},         {2, "Start NW", 80, true}, {6, "Draw%", 60, true},
                        {7, "Monthly Inc$", 90, true}, {11, "Total Inc$", 80, true},
                        {16, "Total Exp$", 80, true},  {17, "", 2000, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(Heading(v, c.col), c.heading) << c.col;
    EXPECT_EQ(Width(v, c.col), c.width) << c.col;
    EXPECT_EQ(RightAligned(v, c.col), c.right) << c.col;
  }
}

TEST_F(ResultsViewTest, MinimalHeadersSwitchHeadingsAndWidthsOfTheAdvancedTable) {
  ResultsView& v = plan->AdvancedResults();
  ASSERT_EQ(v.Model()->columnCount(), 39);
  // The loop below expects small headers on its first pass, so a different default would swap its
  // two halves.
  ASSERT_EQ(Value(state->settings.SmallHeaders), 1);  // the default
  struct Case {
    int col;
    const char* small;
    const char* full;
    int smallWidth, fullWidth;
  };
  // Age, Inf$ and the last two columns keep their width in both modes, while the others go from 80
  // to 170. Headings need not be unique: columns 29 and 38 share the small one.
  const Case cases[] = {
      {1, "Age", "Age", 50, 50},
      {3, "tyTotInc$", "Total Inc$ (Then Yearly)", 80, 170},
      {8, "Inf$", "Inf$", 60, 60},
      {12, "nyLmpI$", "Lump Inc$ (Now Yearly)", 80, 170},
      {29, "nyTot$", "Total Inc$ (Now Yearly)", 80, 170},
      {37, "tyAlt$", "Alt Exp$ (Then Yearly)", 80, 170},
      {38, "nyTot$", "Total Exp$ (Now Yearly)", 180, 180},
      {39, "tyTot$", "Total Exp$ (Then Yearly)", 180, 180},
  };
  for (bool small : {true, false}) {
    for (const Case& c : cases) {
      EXPECT_EQ(Heading(v, c.col), small ? c.small : c.full) << c.col;
      EXPECT_EQ(Width(v, c.col), small ? c.smallWidth : c.fullWidth) << c.col;
      EXPECT_FALSE(RightAligned(v, c.col)) << c.col;
    }
    // Toggles after each pass: the first call brings the full headings for the second pass, and
    // the second call restores the small ones.
    window->DlgProc(cmd::kSmallHeaders);
  }
}

TEST_F(ResultsViewTest, ARefillKeepsColumnWidthsTheUserSet) {
  ResultsView& v = plan->BasicResults();
  // Section 1 is column 2, whose usual width is 80, so a refill that reset the widths would be
  // noticed.
  v.horizontalHeader()->resizeSection(1, 123);
  Type(panel::kPreSavings, "900");
  Leave();
  // A second way to refill: the recalculation comes from leaving the field, and this command
  // reshapes the money texts.
  window->DlgProc(cmd::kDollarK);
  EXPECT_EQ(Width(v, 2), 123);
  EXPECT_EQ(Heading(v, 2), "Start NW");
}

TEST_F(ResultsViewTest, APlanThatNeverRunsOutListsEveryAgeToOneHundred) {
  // Without expenses the money lasts, so the list runs to its upper limit: 100 - 30 + 1 = 71 rows.
  Type(panel::kRetExpenses, "0");
  Leave();
  const ResultsModel* m = plan->BasicResults().Model();
  ASSERT_EQ(m->rowCount(), 71);
  EXPECT_EQ(m->Rows().back().age, 100);
  window->DlgProc(cmd::kReverse);
  EXPECT_EQ(m->Rows().front().age, 100);
  EXPECT_EQ(m->Rows().back().age, 30);
}

TEST_F(ResultsViewTest, AChangeOfOrderStartsTheTableAtItsFirstRow) {
  window->resize(830, 800);
  window->DlgProc(cmd::kDetails);  // Ctrl+H: the tables are hidden by default
  ResultsView& v = plan->BasicResults();
  ASSERT_TRUE(v.isVisible());
  QApplication::processEvents();
  // Row 20 is age 30 + 20 = 50 in ascending order.
  v.scrollTo(v.Model()->index(20, 0), QAbstractItemView::PositionAtTop);
  ASSERT_EQ(v.TopAge(), 50);
  // The first toggle puts 89 on top and the second 30. Had the view held on to age 50, as it does
  // for a plain recalculation, TopAge would give 50.
  for (int expectedTop : {89, 30}) {
    window->DlgProc(cmd::kReverse);  // Ctrl+R
    EXPECT_EQ(v.Model()->Rows().front().age, expectedTop);
    EXPECT_EQ(v.TopAge(), expectedTop);
    // Checks at pixel 0 of the viewport that the first row really stands at the top.
    EXPECT_EQ(v.rowAt(0), 0);
  }
  // A recalculation in the same order still keeps the place.
  v.scrollTo(v.Model()->index(20, 0), QAbstractItemView::PositionAtTop);
  Type(panel::kPreSavings, "900");
  Leave();
  EXPECT_EQ(v.TopAge(), 50);
}

}  // namespace
}  // namespace fundscape::testing

namespace fundscape::testing {
namespace {

// The tab control holds back the pages' painting while it switches; a refill
// that runs then (the field losing the focus recalculates) must not leave
// the table unpainted for good.
TEST_F(ResultsViewTest, TheAdvancedTablePaintsAfterASwitchFromAFocusedField) {
  struct Case {
    const char* how;
    // A plain function pointer is enough because the lambdas capture nothing; the window is passed
    // in.
    void (*switchToAdvanced)(MainWindow&);
  };
  const Case cases[] = {
      {"the Adv button", [](MainWindow& w) { w.DlgProc(cmd::kAdv); }},
      {"a click on the tab", [](MainWindow& w) { w.tabControl()->setCurrentIndex(1); }},
  };
  window->DlgProc(cmd::kDetails);  // the tables are hidden by default
  window->resize(830, 800);
  window->DlgProc(cmd::kColorLVDefault);
  for (const Case& c : cases) {
    // Goes back to the Basic plan, since the previous case ended on the Advanced one and its panel
    // field needs the focus again.
    window->DlgProc(cmd::kStd);
    // The field is left focused on purpose, so that the switch itself takes the focus away and
    // starts the recalculation.
    Type(panel::kPreSavings, "700");
    c.switchToAdvanced(*window);
    QApplication::processEvents();
    ResultsView& v = plan->AdvancedResults();
    ASSERT_TRUE(v.isVisible()) << c.how;
    EXPECT_TRUE(v.updatesEnabled()) << c.how;
    // The viewport is checked as well because a child widget can stay disabled for updates while
    // its parent is enabled.
    EXPECT_TRUE(v.viewport()->updatesEnabled()) << c.how;
    const QImage shot = window->grab().toImage();
    // The picture is of the whole window, so the point inside the first row has to be converted
    // from viewport to window coordinates.
    const QPoint firstRow =
        v.viewport()->mapTo(window.get(), QPoint(v.viewport()->width() - 5, v.rowViewportPosition(0) + 3));
    EXPECT_EQ(shot.pixelColor(firstRow), ToQColor(RGB(241, 253, 206))) << c.how;
  }
}

}  // namespace
}  // namespace fundscape::testing
