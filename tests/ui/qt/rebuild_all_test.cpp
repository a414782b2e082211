// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QCheckBox>
#include <QScrollBar>
#include <QSignalSpy>

#include "chart/qt/chart_widget.h"
#include "model/plan_records.h"
#include "rebuild_window_fixture.h"
#include "ui/command_ids.h"
#include "platform/qt/qt_colors.h"

namespace fundscape::testing {
namespace {

using RebuildAllTest = WindowFixture;

// Each case snapshots the plan record, one table cell and, where there is one, the Then box, picks
// a list item by mouse, and compares twice. Before the event loop runs only the box text may
// differ. After it runs, the record, the cell and the Then box must all have moved.
TEST_F(RebuildAllTest, APickTakesEffectWithThePostedRecalculationAndNotBefore) {
  struct Case {
    int id;
    const char* item;
    int age;       // the row and column that must change
    int col;
    int thenBox;   // 0: the Then boxes stay
  };
  const Case cases[] = {
      {panel::kPreSavings, "600", 31, 6, 0},
      {panel::kRetIncome, "2,000", 65, 6, panel::kIncomeThen},
  };
  for (const Case& c : cases) {
    const std::string cellBefore = BasicCell(c.age, c.col);
    const QString thenBefore = c.thenBox ? Panel().ThenBox(c.thenBox)->text() : QString();
    // A copy by value, so the later byte comparison sees any change made to the live record.
    const BasicPlanRecord recordBefore = state->B;

    QComboBox* box = Combo(c.id);
    box->setFocus();
    // The popup has to be open before the click, because visualRect gives a usable position only
    // for an item laid out in a visible list.
    box->showPopup();
    QAbstractItemView* list = box->view();
    const QModelIndex item = list->model()->index(box->findText(c.item), 0);
    // Making the item current scrolls it into view but picks nothing. The pick comes from the
    // click below, which would miss an item scrolled out of sight.
    list->setCurrentIndex(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());

    // The click is delivered directly and no posted event has run yet, so these three checks see
    // the state between the pick and its recalculation.
    EXPECT_EQ(Panel().Text(c.id), c.item);
    EXPECT_TRUE(SameBytes(state->B, recordBefore)) << c.item;
    EXPECT_EQ(BasicCell(c.age, c.col), cellBefore) << c.item;
    // Runs the posted recalculation. Without this call the checks below would still see the old
    // record and table.
    QApplication::processEvents();
    EXPECT_FALSE(SameBytes(state->B, recordBefore)) << c.item;
    EXPECT_NE(BasicCell(c.age, c.col), cellBefore) << c.item;
    if (c.thenBox) {
      EXPECT_NE(Panel().ThenBox(c.thenBox)->text(), thenBefore) << c.item;
    }
  }
  // The first pick must survive the second. The row of age 30 shows the picked 600 itself, the
  // first year being unraised.
  EXPECT_EQ(Value(state->B.PreSavings), 600.0);
  EXPECT_EQ(BasicCell(30, 6), "600");
  EXPECT_EQ(Value(state->B.RetIncome), 2000.0);
}

// Parts that follow a recalculation see the tables already filled and the
// chart not yet drawn; the chart is drawn once, after them.
TEST_F(RebuildAllTest, EveryRecalculationReachesItsListenersInTheirStatedOrder) {
  // Both listeners append here, so the vector records the order of the calls as well as what each
  // one saw.
  std::vector<std::string> seen;
  const ChartScene before = window->graphic()->scene();
  // Subscribed at the place of the chart layers, this listener must find the new table text but
  // still the old scene.
  const int layer = window->recalculated().Subscribe(recalc_order::kChartLayers, [&](const PlanRecalculated& what) {
    seen.push_back(what.basic != nullptr ? "basic" : "advanced");
    seen.push_back(BasicCell(31, 6));
    seen.push_back(window->graphic()->scene() == before ? "chart not yet" : "chart drawn");
  });
  // One place after the chart, so the new scene must already be there.
  const int after = window->recalculated().Subscribe(recalc_order::kChart + 1, [&](const PlanRecalculated&) {
    seen.push_back(window->graphic()->scene() == before ? "chart not yet" : "chart drawn");
  });
  Panel().SetText(panel::kPreSavings, "900");
  window->DlgProc(cmd::kEnter);
  // With 900 saved at age 30, the row of age 31 shows 900 x 1.02 = 918, so the table was filled
  // before the first listener ran. The exact match also proves that each listener was called once.
  EXPECT_EQ(seen, (std::vector<std::string>{"basic", "918", "chart not yet", "chart drawn"}));

  // The lambdas hold references to locals of this test, while the window lives on until TearDown.
  // They must be removed before the body ends, and the second kEnter proves that they are.
  window->recalculated().Unsubscribe(layer);
  window->recalculated().Unsubscribe(after);
  seen.clear();
  window->DlgProc(cmd::kEnter);
  EXPECT_TRUE(seen.empty());
}

TEST_F(RebuildAllTest, AChartLayerOfTheWindowShowsFromTheNextRecalculationOn) {
  ChartLayer marker;
  marker.place = LayerPlace::BehindBars;
  // Draws a line along the top edge of the plot, in a colour that hasMarker uses to recognise it
  // among the other items.
  marker.draw = [](const ChartFrame& f, std::vector<ChartItem>& items) {
    items.push_back(ChartLine{f.plotLeft, f.plotTop, f.plotRight, f.plotTop, 0x0A0B0C, 1});
  };
  // Scene items are variants, so get_if gives null for whatever is not a line and the loop passes
  // over it.
  auto hasMarker = [&] {
    for (const ChartItem& item : window->graphic()->scene().items)
      if (const auto* l = std::get_if<ChartLine>(&item); l && l->colour == 0x0A0B0C) return true;
    return false;
  };
  window->AddChartLayer(marker);
  // Adding a layer does not redraw the chart by itself; the marker first appears with the
  // recalculation that follows.
  EXPECT_FALSE(hasMarker());
  window->DlgProc(cmd::kEnter);
  EXPECT_TRUE(hasMarker());
  window->DlgProc(cmd::kAdv);
  EXPECT_TRUE(hasMarker());  // the layers belong to the chart of either plan
}

TEST_F(RebuildAllTest, CorrectionsAreWrittenBackAsPlainNumberText) {
  struct Case {
    int id;
    const char* typed;
    const char* shown;
  };
  // The order matters, as all cases work on the same plan. The second puts the current age back to
  // 30, and so the retirement age of 25 is raised to 30 and not to 1. A corrected value is written
  // with a leading space, and an accepted one stays as typed.
  const Case cases[] = {
      {panel::kAgeNow, "0", " 1"},
      {panel::kAgeNow, "30", "30"},
      {panel::kRetAge, "25", " 30"},  // below the current age: equal to it
      {panel::kPreSavings, "-500", " 0"},
      {panel::kRetIncome, "-500", "-500"},  // taken as 0, the box keeps it
  };
  for (const Case& c : cases) {
    Type(c.id, c.typed);
    // The text is read straight after the Tab key with no event processing between, so the
    // correction has to happen while the focus leaves.
    Leave();
    EXPECT_EQ(Panel().Text(c.id), c.shown) << c.id << " " << c.typed;
  }
  EXPECT_EQ(Value(state->B.AgeNow), 30);
  EXPECT_EQ(Value(state->B.RetAge), 30);
  EXPECT_EQ(Value(state->B.PreSavings), 0.0);
  // The record holds 0 although the box still reads -500: for this field the shown text and the
  // value in use may differ.
  EXPECT_EQ(Value(state->B.RetIncome), 0.0);
}

TEST_F(RebuildAllTest, TypingRecalculatesOnlyOnLeavingTheFieldAndOnlyOnce) {
  struct Case {
    int id;
    const char* typed;
    Qt::Key key;  // how the field is confirmed
  };
  const Case cases[] = {
      {panel::kCurrentNW, "600", Qt::Key_Tab},
      {panel::kPreSavings, "600", Qt::Key_Tab},  // the text of an item, and still no pick
      {panel::kPreSavings, "700", Qt::Key_Return},
      {panel::kPreInflation, "2.5", Qt::Key_Tab},
  };
  for (const Case& c : cases) {
    Combo(c.id)->setFocus();
    const BasicPlanRecord before = state->B;
    // Taken after setFocus, so that anything set off by leaving the previous case's field is not
    // counted here.
    const int count = plan->RebuildCount();
    Type(c.id, c.typed);
    // Lets any posted recalculation run, so an unchanged count means that none was queued by the
    // typing.
    QApplication::processEvents();
    EXPECT_EQ(plan->RebuildCount(), count) << c.typed;  // typing alone
    EXPECT_TRUE(SameBytes(state->B, before)) << c.typed;
    Key(c.key);
    QApplication::processEvents();
    // Counted after the event loop has run, so a direct and a posted recalculation for the same
    // entry would show up as two.
    EXPECT_EQ(plan->RebuildCount(), count + 1) << c.typed;
  }
  EXPECT_EQ(Value(state->B.CurrentNW), 600.0);
  EXPECT_EQ(Value(state->B.PreSavings), 700.0);
  EXPECT_EQ(Value(state->B.PreInflation), 2.5);
}

TEST_F(RebuildAllTest, TheCheckBoxPostsTheRecalculation) {
  // The click is aimed near the left edge because a check box reacts only over its mark and label,
  // and the centre of a wide one can lie outside them.
  QTest::mouseClick(Panel().FixedNWBox(), Qt::LeftButton, {}, QPoint(8, 12));
  // The click alone leaves the record as it was; the new value arrives with the posted
  // recalculation.
  EXPECT_EQ(Value(state->B.UseFixedNW), 0);
  QApplication::processEvents();
  EXPECT_EQ(Value(state->B.UseFixedNW), 1);
  // The projection starts at retirement from the fixed net worth.
  EXPECT_EQ(BasicCell(64, 1), "0");
  EXPECT_EQ(BasicCell(65, 1), "1,000,000");
}

TEST_F(RebuildAllTest, TheDefaultPlanListsAgesThirtyToEightyNineColouredFromRetirement) {
  window->DlgProc(cmd::kColorLVDefault);
  const ResultsModel* m = plan->BasicResults().Model();
  // Ages 30 to 89, both included, make 89 - 30 + 1 = 60 rows.
  ASSERT_EQ(m->rowCount(), 60);
  EXPECT_EQ(m->Rows().front().age, 30);
  EXPECT_EQ(m->Rows().back().age, 89);
  EXPECT_EQ(BasicCell(30, 1), "25,000");
  EXPECT_EQ(BasicCell(30, 5), "30.2");
  // In the last listed row column 4 has come down to 0, and column 5 is left blank instead of
  // showing a figure.
  EXPECT_EQ(BasicCell(89, 4), "0");
  EXPECT_EQ(BasicCell(89, 5), "");
  const QColor lo = ToQColor(RGB(241, 253, 206));
  const QColor hi = ToQColor(RGB(253, 216, 206));
  for (int r = 0; r < m->rowCount(); ++r) {
    const int age = m->Rows()[static_cast<std::size_t>(r)].age;
    // The colour follows the age of the row: 64 still has the first colour and 65 is the first
    // with the second.
    EXPECT_EQ(m->data(m->index(r, 3), Qt::BackgroundRole).value<QColor>(), age < 65 ? lo : hi) << age;
  }
  EXPECT_EQ(Panel().ThenBox(panel::kIncomeThen)->text().toStdString(), "1,961");
}

TEST_F(RebuildAllTest, ReverseAndThousandsReshapeTheTable) {
  window->DlgProc(cmd::kReverse);
  const ResultsModel* m = plan->BasicResults().Model();
  ASSERT_EQ(m->rowCount(), 60);
  EXPECT_EQ(m->Rows().front().age, 89);
  EXPECT_EQ(m->Rows().back().age, 30);
  // In reverse order row r holds age 89 - r, so row 24 is 65 and row 25 is 64. The class stays
  // with the age and not with the position.
  EXPECT_EQ(m->Rows()[24].rowClass, RowClass::FromRetirement);   // age 65
  EXPECT_EQ(m->Rows()[25].rowClass, RowClass::BeforeRetirement);  // age 64

  // Money is shown in thousands, 25,000 becoming 25, until the same command is given again.
  window->DlgProc(cmd::kDollarK);
  EXPECT_EQ(BasicCell(30, 1), "25");
  EXPECT_EQ(BasicCell(30, 8), "5.0");  // Int% is no money
  window->DlgProc(cmd::kDollarK);
  EXPECT_EQ(BasicCell(30, 1), "25,000");
}

TEST_F(RebuildAllTest, NewRowColoursShowAtOnceInBothTables) {
  window->DlgProc(cmd::kDetails);  // the tables are hidden by default
  window->resize(830, 800);
  state->settings.cLVlo = RGB(255, 255, 255);
  const std::deque<std::optional<int32_t>> answers = {RGB(10, 200, 30), RGB(200, 20, 40)};
  // The scripted answers are listed in the order of the two commands below: the first for cLVlo,
  // the second for cLVhi.
  dialogs.colourAnswers = answers;
  QSignalSpy basic(plan->BasicResults().Model(), &QAbstractItemModel::dataChanged);
  window->DlgProc(cmd::kColorLVlo);
  window->DlgProc(cmd::kColorLVhi);
  QApplication::processEvents();
  QWidget* viewport = plan->BasicResults().viewport();
  const QImage shot = viewport->grab().toImage();
  const int firstRowY = plan->BasicResults().rowViewportPosition(0) + 3;
  EXPECT_EQ(shot.pixelColor(shot.width() - 5, firstRowY), ToQColor(RGB(10, 200, 30)));
  const ResultsModel* adv = plan->AdvancedResults().Model();
  // Guards the index rowCount() - 1 used for the last row.
  ASSERT_GT(adv->rowCount(), 0);
  EXPECT_EQ(adv->data(adv->index(0, 0), Qt::BackgroundRole).value<QColor>(), ToQColor(RGB(10, 200, 30)));
  EXPECT_EQ(adv->data(adv->index(adv->rowCount() - 1, 0), Qt::BackgroundRole).value<QColor>(),
            ToQColor(RGB(200, 20, 40)));
}

TEST_F(RebuildAllTest, ARecalculationKeepsTheTablesPlaceALoadStartsAtTheTop) {
  ResultsView& view = plan->BasicResults();
  // The table is made too low for its 60 rows, so it has to scroll and the row of age 50 can stand
  // at the top.
  view.resize(600, 150);
  QApplication::processEvents();
  view.scrollTo(view.Model()->index(view.Model()->RowOfAge(50), 0), QAbstractItemView::PositionAtTop);
  view.selectRow(view.Model()->RowOfAge(55));
  // Selecting a row can scroll the view, so the starting place is confirmed before the
  // recalculation is tried.
  ASSERT_EQ(view.TopAge(), 50);

  Type(panel::kPreSavings, "800");
  Leave();
  EXPECT_EQ(view.TopAge(), 50);
  EXPECT_EQ(view.SelectedAge(), 55);

  // The edit above left the plan changed, and the scripted No lets kNew go on without saving it.
  dialogs.msgBoxAnswers = {mb::kIdNo};
  window->DlgProc(cmd::kNew);
  EXPECT_EQ(view.TopAge(), 30);
  // -1 means that no row is selected.
  EXPECT_EQ(view.SelectedAge(), -1);
}

TEST_F(RebuildAllTest, TheBasicPipelineLeavesTheAdvancedPlanAlone) {
  const AdvancedPlanRecord before = state->A;
  const int advancedRows = plan->AdvancedResults().Model()->rowCount();
  state->grid->PutCell(1, 2, "40");  // an Advanced edit, not yet read
  Type(panel::kPreSavings, "900");
  Leave();
  EXPECT_TRUE(SameBytes(state->A, before));
  EXPECT_EQ(plan->AdvancedResults().Model()->rowCount(), advancedRows);

  // Switching to the Advanced plan is what reads the grid, so the 40 put in earlier reaches the
  // record and the first row only now.
  window->DlgProc(cmd::kAdv);
  EXPECT_EQ(Value(state->A.AgeNow), 40);
  EXPECT_EQ(plan->AdvancedResults().Model()->Rows().front().age, 40);
}

}  // namespace
}  // namespace fundscape::testing

namespace fundscape::testing {
namespace {

TEST_F(RebuildAllTest, AValueTypedBeforeSwitchingToTheAdvancedPlanIsNotLost) {
  // There is no Leave here: the value is still in the focused field when the tab changes, and must
  // be taken over by the switch itself.
  Type(panel::kPreSavings, "850");
  window->tabControl()->setCurrentIndex(1);  // the user clicks the Advanced tab
  QApplication::processEvents();
  ASSERT_EQ(Value(state->settings.BasicCalc), 0);
  EXPECT_EQ(Value(state->B.PreSavings), 850.0);
  EXPECT_EQ(BasicCell(30, 6), "850");
  // Cancel at the question refuses the close. That the question is asked once shows the typed
  // value counts as an unsaved change.
  dialogs.msgBoxAnswers = {mb::kIdCancel};
  EXPECT_FALSE(Close());
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace fundscape::testing
