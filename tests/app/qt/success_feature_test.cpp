// SPDX-License-Identifier: GPL-3.0-or-later
// The success rate in the real window: the item, the key, the dialog's
// answers, the live runs and what the chart shows of them.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "../../ui/qt/modal_wait.h"
#include "../../ui/qt/rebuild_window_fixture.h"
#include "app/chart_inputs.h"
#include "chart/chart_draw.h"
#include "chart/qt/chart_widget.h"
#include "app/qt/grid_window.h"
#include "app/qt/plan_undo.h"
#include "app/qt/success_feature.h"
#include "success/qt/spending_switch.h"
#include "success/success_spending.h"
#include "app/grid_actions.h"
#include "grid/qt/grid_widget.h"
#include "ui/command_ids.h"
#include "ui/command_table.h"
#include "wizard/qt/wizard_window.h"

namespace fundscape::testing {
namespace {

template <typename T>
std::vector<T> ItemsOf(const ChartScene& scene) {
  std::vector<T> out;
  for (const ChartItem& item : scene.items)
    if (const T* p = std::get_if<T>(&item)) out.push_back(*p);
  return out;
}

// Waits, with a deadline, processing events; true when `done` came true.
bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(5);
  }
  return true;
}

class SuccessWindowTest : public WindowFixture {
 protected:
  SuccessFeature* Feature() { return window->findChild<SuccessFeature*>(); }
  const ChartScene& Scene() { return window->graphic()->scene(); }
  std::string SuccessText() {
    for (const ChartText& t : ItemsOf<ChartText>(Scene()))
      if (t.text.rfind("Success", 0) == 0) return t.text;
    return {};
  }
  // The chart as it is drawn with no layer at all.
  ChartScene Bare() {
    const QSize size = window->graphic()->chartSize();
    return DrawChart(ChartInputsOf(*state), size.width(), size.height(), window->graphic()->fonts().Measurer());
  }
  // Turns the success rate on and waits for its run to end, or only for its first delivery.
  void TurnOnAndWait(bool whole = true) {
    const int before = Feature()->Deliveries();
    window->menuAction(cmd::kShowSuccess)->trigger();
    ASSERT_TRUE(WaitFor([&] { return Feature()->Deliveries() > before && (!whole || !Feature()->Running()); }));
  }
};

TEST_F(SuccessWindowTest, TheItemTogglesTheLayerTheLineAndTheSetting) {
  ASSERT_NE(Feature(), nullptr);
  QAction* item = window->menuAction(cmd::kShowSuccess);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isChecked());
  // Off: the chart is the one without layers.
  EXPECT_EQ(Scene(), Bare());

  TurnOnAndWait();
  EXPECT_TRUE(item->isChecked());
  EXPECT_EQ(state->settings.success.Show, 1);
  EXPECT_EQ(ItemsOf<ChartPolygon>(Scene()).size(), 2u);
  EXPECT_EQ(ItemsOf<ChartPolyline>(Scene()).size(), 1u);
  EXPECT_EQ(SuccessText().rfind("Success ", 0), 0u) << SuccessText();
  EXPECT_NE(SuccessText().find("windows lasted"), std::string::npos);
  // The description and the tooltip carry every line whole, the one drawn first.
  const std::string description = window->graphic()->accessibleDescription().toStdString();
  EXPECT_EQ(description.rfind(SuccessText() + "\n", 0), 0u) << description;
  EXPECT_NE(description.find("\nto age 95; history "), std::string::npos) << description;
  EXPECT_EQ(window->graphic()->toolTip().toStdString(), description);
  EXPECT_EQ(window->StatusText(), "  Success rate added to chart ...");

  window->menuAction(cmd::kShowSuccess)->trigger();
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(state->settings.success.Show, 0);
  EXPECT_EQ(Scene(), Bare());
  EXPECT_TRUE(window->graphic()->accessibleDescription().isEmpty());
}

TEST_F(SuccessWindowTest, TheSettingIsWrittenAndRestoredAtTheNextStart) {
  TurnOnAndWait();
  Stop();
  EXPECT_NE(ReadFileText(folder / "fundscape.ini").find("[SuccessRate]"), std::string::npos);
  Start();
  EXPECT_EQ(state->settings.success.Show, 1);
  EXPECT_TRUE(window->menuAction(cmd::kShowSuccess)->isChecked());
  // The first run goes once the window is shown.
  ASSERT_TRUE(WaitFor([&] { return !SuccessText().empty(); }));
}

TEST_F(SuccessWindowTest, ItsKeyReachesTheWindowFromATextBox) {
  const QKeySequence key(QString::fromLatin1(kShowSuccessKey));
  // No standard key of this platform's text boxes is bound to it.
  for (int k = QKeySequence::HelpContents; k <= QKeySequence::Cancel; ++k)
    for (const QKeySequence& bound : QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(k)))
      EXPECT_NE(bound, key) << "standard key " << k;
  Combo(panel::kRetExpenses)->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != nullptr; }, 2000));
  const QString before = Combo(panel::kRetExpenses)->currentText();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(state->settings.success.Show, 1);
  EXPECT_EQ(Combo(panel::kRetExpenses)->currentText(), before);
}

TEST_F(SuccessWindowTest, TheAdvancedPlanGetsItsBandInEveryGraphContent) {
  window->DlgProc(cmd::kAdv);
  TurnOnAndWait();
  for (int content : {cmd::kPreRet, cmd::kRet, cmd::kAll}) {
    // The same plan: its figure stays and is drawn over the bars shown now.
    window->DlgProc(content);
    ASSERT_TRUE(WaitFor([&] { return !Feature()->Running(); }));
    const auto polygons = ItemsOf<ChartPolygon>(Scene());
    ASSERT_EQ(polygons.size(), 2u) << content;
    // The band starts at the first bar shown.
    int firstBar = 1 << 30;
    for (const ChartRect& r : ItemsOf<ChartRect>(Scene()))
      if (r.outline == kBlack) firstBar = std::min(firstBar, r.left);
    EXPECT_EQ(polygons[0].points.front().x, firstBar) << content;
    EXPECT_EQ(SuccessText().rfind("Success ", 0), 0u) << SuccessText();
  }
  // Back to the Basic Plan: its own run, never the Advanced Plan's figures.
  const int deliveries = Feature()->Deliveries();
  window->DlgProc(cmd::kStd);
  EXPECT_TRUE(ItemsOf<ChartPolygon>(Scene()).empty());
  EXPECT_TRUE(window->graphic()->accessibleDescription().isEmpty());
  ASSERT_TRUE(WaitFor([&] { return Feature()->Deliveries() > deliveries && !Feature()->Running(); }));
  EXPECT_EQ(ItemsOf<ChartPolygon>(Scene()).size(), 2u);
}

TEST_F(SuccessWindowTest, CopyAndTheSummaryCarryTheBandAndTheLine) {
  TurnOnAndWait();
  window->DlgProc(cmd::kCopyChart);
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  const QRgb band = qRgb(214, 226, 242);  // kBandOuter
  int bandPixels = 0;
  for (int y = 0; y < copied.height(); ++y)
    for (int x = 0; x < copied.width(); ++x) bandPixels += copied.pixel(x, y) == band ? 1 : 0;
  EXPECT_GT(bandPixels, 50);

  window->DlgProc(cmd::kSummary);
  ASSERT_FALSE(dialogs.messages.empty());
  const std::string& summary = dialogs.messages.back().text;
  EXPECT_NE(summary.find("\r\n\r\n" + SuccessText()), std::string::npos) << summary;
}

TEST_F(SuccessWindowTest, TheBandFollowsAnEdit) {
  TurnOnAndWait();
  const std::vector<ChartPolyline> before = ItemsOf<ChartPolyline>(Scene());
  const std::string lineBefore = SuccessText();
  const int deliveries = Feature()->Deliveries();
  // Much larger expenses in retirement: the paths run out sooner.
  Type(panel::kRetExpenses, "9,000");
  Leave();
  ASSERT_TRUE(WaitFor([&] { return Feature()->Deliveries() > deliveries && !Feature()->Running(); }));
  EXPECT_NE(ItemsOf<ChartPolyline>(Scene()), before);
  EXPECT_NE(SuccessText(), lineBefore);
}

// Tab through boxes whose values stay: the plan is recalculated, yet nothing a
// run depends on changed, so no run starts and the figure stays.
TEST_F(SuccessWindowTest, AnUnchangedPlanKeepsItsFigureAndStartsNoRun) {
  TurnOnAndWait();
  const std::string line = SuccessText();
  const JobGeneration generation = Feature()->Generation();
  const int deliveries = Feature()->Deliveries();
  const int rebuilds = plan->RebuildCount();
  Combo(panel::kAgeNow)->setFocus(Qt::OtherFocusReason);
  for (int i = 0; i < 5; ++i) {
    Leave();
    QApplication::processEvents();
  }
  // The menus' recalculation too: the same plan, the same settings.
  window->DlgProc(cmd::kStd);
  QTest::qWait(50);
  ASSERT_GT(plan->RebuildCount(), rebuilds) << "the plan was recalculated";
  EXPECT_EQ(Feature()->Generation(), generation);
  EXPECT_FALSE(Feature()->Running());
  EXPECT_EQ(Feature()->Deliveries(), deliveries);
  EXPECT_EQ(SuccessText(), line);

  // A value that changed does start one.
  Type(panel::kRetExpenses, "9,000");
  Leave();
  EXPECT_GT(Feature()->Generation(), generation);
}

// Each way another plan takes the place of the one on display: at once, with
// no event run in between, neither the chart, the summary nor the line shows
// anything of the old plan's run; the new plan's own figure follows.
TEST_F(SuccessWindowTest, AReplacedPlanShowsNoOldBand) {
  window->DlgProc(cmd::kAdv);
  GridWidget* grid = FindGridWindow(*window);
  ASSERT_NE(grid, nullptr);
  auto chooseFromGridMenu = [&](int position) {
    for (QAction* a : grid->contextMenu()->actions())
      if (a->data().toInt() == position) a->trigger();
  };
  struct Case {
    const char* what;
    std::function<void()> replace;
  };
  const Case cases[] = {
      {"Load Example 1", [&] { chooseFromGridMenu(grid_action::kExample1); }},
      {"Load Example 2", [&] { chooseFromGridMenu(grid_action::kExample2); }},
      {"Undo of Load Example 2", [&] { features.undo->Undo(); }},
      {"Redo of Load Example 2", [&] { features.undo->Redo(); }},
      {"Advanced Plan Wizard",
       [&] {
         WhenModal([](QWidget* w) {
           auto* wizard = qobject_cast<WizardWindow*>(w);
           ASSERT_NE(wizard, nullptr);
           for (int guard = 0; guard < 20 && wizard->isVisible(); ++guard)
             qobject_cast<QPushButton*>(wizard->Control(cmd::kWizardNext))->click();
         });
         window->DlgProc(cmd::kWizard);
       }},
      {"Undo of the wizard", [&] { features.undo->Undo(); }},
      {"New", [&] {
         dialogs.msgBoxAnswers.push_back(7);  // the wizard's plan is not saved
         window->DlgProc(cmd::kNew);
       }},
  };
  TurnOnAndWait();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(ItemsOf<ChartPolygon>(Scene()).empty()) << "a band on display before";
    c.replace();
    EXPECT_TRUE(ItemsOf<ChartPolygon>(Scene()).empty());
    EXPECT_TRUE(ItemsOf<ChartPolyline>(Scene()).empty());
    EXPECT_EQ(SuccessText(), "");
    EXPECT_TRUE(state->successLines.empty());
    EXPECT_TRUE(window->graphic()->accessibleDescription().isEmpty());
    window->DlgProc(cmd::kSummary);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text.find("Success"), std::string::npos);
    const int deliveries = Feature()->Deliveries();
    ASSERT_TRUE(WaitFor([&] { return Feature()->Deliveries() > deliveries && !Feature()->Running(); }));
  }
}

TEST_F(SuccessWindowTest, ACancelledRunNeverDraws) {
  SuccessSettings slow;
  slow.method = SuccessMethod::Lognormal;
  slow.paths = kMaxSuccessPaths;
  dialogs.successAnswers = {slow};
  TurnOnAndWait();
  window->DlgProc(cmd::kSuccessSettings);
  ASSERT_TRUE(Feature()->Running());
  const int deliveries = Feature()->Deliveries();
  // Turned off while the million paths run: nothing of that run comes back.
  window->DlgProc(cmd::kShowSuccess);
  QTest::qWait(300);
  EXPECT_EQ(Feature()->Deliveries(), deliveries);
  EXPECT_EQ(Scene(), Bare());
}

TEST_F(SuccessWindowTest, ClosingTheWindowOrOpeningAnotherPlanWhileARunGoes) {
  SuccessSettings slow;
  slow.method = SuccessMethod::Lognormal;
  slow.paths = kMaxSuccessPaths;
  state->settings.success = slow;
  TurnOnAndWait(false);  // the first thousand paths are shown
  // A new plan while the run goes: its band is not the old plan's.
  window->DlgProc(cmd::kNew);
  EXPECT_TRUE(ItemsOf<ChartPolygon>(Scene()).empty());
  ASSERT_TRUE(Feature()->Running());
  Stop();  // and the window goes while that run is busy
  SUCCEED();
}

TEST_F(SuccessWindowTest, TheDialogsCancelLeavesEverythingAndOkApplies) {
  TurnOnAndWait();
  const SuccessSettings before = state->settings.success;
  const int deliveries = Feature()->Deliveries();
  dialogs.successAnswers = {std::nullopt};
  window->DlgProc(cmd::kSuccessSettings);
  ASSERT_EQ(dialogs.successStarts.size(), 1u);
  EXPECT_EQ(dialogs.successStarts[0], before);
  EXPECT_EQ(state->settings.success, before);
  EXPECT_FALSE(Feature()->Running());

  SuccessSettings lognormal = before;
  lognormal.method = SuccessMethod::Lognormal;
  lognormal.paths = 2000;
  lognormal.Show = 0;  // the dialog does not turn the layer off
  dialogs.successAnswers = {lognormal};
  window->DlgProc(cmd::kSuccessSettings);
  EXPECT_EQ(state->settings.success.method, SuccessMethod::Lognormal);
  EXPECT_EQ(state->settings.success.Show, 1);
  ASSERT_TRUE(WaitFor([&] { return Feature()->Deliveries() > deliveries && !Feature()->Running(); }));
  EXPECT_NE(SuccessText().find("2,000 paths"), std::string::npos) << SuccessText();
}

}  // namespace
}  // namespace fundscape::testing

namespace fundscape::testing {
namespace {

std::vector<std::string> TickTexts(const ChartScene& scene) {
  std::vector<std::string> out;
  for (const ChartText& t : ItemsOf<ChartText>(scene))
    if (t.font == ChartFont::AxisNumber && t.text.find(',') != std::string::npos && t.x < kChartLeft + 40)
      out.push_back(t.text);
  return out;
}

TEST_F(SuccessWindowTest, TheScaleHoldsBetweenRefinementRounds) {
  state->settings.success.method = SuccessMethod::Lognormal;
  state->settings.success.paths = 300000;
  window->menuAction(cmd::kShowSuccess)->trigger();
  std::vector<std::vector<std::string>> rounds;  // the ticks of each partial result seen
  int seen = 0;
  ASSERT_TRUE(WaitFor([&] {
    if (Feature()->Deliveries() != seen) {
      seen = Feature()->Deliveries();
      if (const SuccessView* view = Feature()->Current(); view != nullptr && view->partial)
        rounds.push_back(TickTexts(Scene()));
    }
    return !Feature()->Running();
  }, 60000));
  ASSERT_FALSE(rounds.empty());
  for (const auto& ticks : rounds) EXPECT_EQ(ticks, rounds.front());
  // The final result's scale is its own: the one a fresh chart of it gets.
  const SuccessView* final = Feature()->Current();
  ASSERT_NE(final, nullptr);
  EXPECT_FALSE(final->partial);
  EXPECT_EQ(final->scaleBand, final->band);
}

TEST_F(SuccessWindowTest, TodaysDollarsShowsBarsAndBandInTheSameDollars) {
  TurnOnAndWait();
  const auto tallest = [this] {
    int top = 1 << 20;
    for (const ChartRect& r : ItemsOf<ChartRect>(Scene()))
      if (r.outline == kBlack) top = std::min(top, r.top);
    return top;
  };
  const std::vector<std::string> thenTicks = TickTexts(Scene());
  QAction* item = window->menuAction(cmd::kTodayDollars);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isChecked());
  const int before = Feature()->Deliveries();
  item->trigger();
  EXPECT_TRUE(item->isChecked());
  EXPECT_EQ(state->settings.success.TodayDollars, 1);
  // The figures on display are shown again in today's dollars, with no new run.
  EXPECT_FALSE(Feature()->Running());
  EXPECT_EQ(Feature()->Deliveries(), before);
  // Deflated by the plan's 2 % a year the scale comes down, and the line says so.
  EXPECT_NE(TickTexts(Scene()), thenTicks);
  EXPECT_NE(window->graphic()->accessibleDescription().toStdString().find("; today's dollars"), std::string::npos);
  EXPECT_GT(tallest(), 0);
  item->trigger();
  EXPECT_EQ(state->settings.success.TodayDollars, 0);
}

// The band's switch: its buttons, its item and its key, beside "Success by Age".
class SpendingSwitchTest : public SuccessWindowTest {
 protected:
  SpendingSwitch* Switch() { return Feature()->spendingSwitch(); }
  bool ShowsSpendingScene() {
    for (const ChartText& t : ItemsOf<ChartText>(Scene()))
      if (t.text == kSpendingByAgeTitle) return true;
    return false;
  }
  std::string Description() { return window->graphic()->accessibleDescription().toStdString(); }
  void WaitForTheRun() { ASSERT_TRUE(WaitFor([&] { return !Feature()->Running(); })); }
};

TEST_F(SpendingSwitchTest, ClickingSpendingShowsTheSpendingByAgeAndNetWorthTheBandAgain) {
  ASSERT_NE(Switch(), nullptr);
  EXPECT_FALSE(Switch()->isVisible());  // no band, no switch
  TurnOnAndWait();
  ASSERT_TRUE(Switch()->isVisible());
  EXPECT_EQ(Switch()->parentWidget(), window->graphic());
  // It stands in the chart's top right corner, inside it.
  EXPECT_TRUE(window->graphic()->contentsRect().contains(Switch()->geometry()));
  EXPECT_GT(Switch()->x(), window->graphic()->width() / 2);
  EXPECT_EQ(Switch()->Shown(), SpendingSwitch::Side::NetWorth);
  EXPECT_FALSE(Switch()->accessibleName().isEmpty());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Switch()->netWorth())->text(QAccessible::Name),
            QStringLiteral("Net worth"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Switch()->spending())->text(QAccessible::Name),
            QStringLiteral("Spending"));
  const std::vector<ChartPolyline> netWorthLines = ItemsOf<ChartPolyline>(Scene());

  // The default plan spends as planned: the run asks for the spending figures.
  const int deliveries = Feature()->Deliveries();
  QTest::mouseClick(Switch()->spending(), Qt::LeftButton);
  EXPECT_EQ(state->settings.success.Spending, 1);
  EXPECT_TRUE(window->menuAction(cmd::kSpendingByAge)->isChecked());
  EXPECT_TRUE(Switch()->spending()->isChecked());
  EXPECT_FALSE(Switch()->netWorth()->isChecked());
  EXPECT_TRUE(ShowsSpendingScene());
  WaitForTheRun();
  EXPECT_GT(Feature()->Deliveries(), deliveries);
  ASSERT_NE(Feature()->Current(), nullptr);
  EXPECT_TRUE(Feature()->Current()->spendingFigures);
  EXPECT_EQ(ItemsOf<ChartPolygon>(Scene()).size(), 2u);
  int planLines = 0;
  for (const ChartPolyline& l : ItemsOf<ChartPolyline>(Scene())) planLines += l.colour == kPlanSpendingLine ? 1 : 0;
  EXPECT_EQ(planLines, 1);
  // The success lines as before, then the figures in words.
  EXPECT_EQ(Description().rfind(SuccessText() + "\n", 0), 0u) << Description();
  EXPECT_NE(Description().find("\nSpending by Age, a month in each year's dollars: at 65 median $"), std::string::npos)
      << Description();
  EXPECT_NE(Description().find("; at 95 median $"), std::string::npos) << Description();
  EXPECT_NE(Description().find(", your plan $6,000"), std::string::npos) << Description();  // 5,882 and 65's 2 %

  // Today's dollars: the same figures read again, no run.
  const int now = Feature()->Deliveries();
  window->menuAction(cmd::kTodayDollars)->trigger();
  EXPECT_FALSE(Feature()->Running());
  EXPECT_EQ(Feature()->Deliveries(), now);
  EXPECT_NE(Description().find("a month in today's dollars: at 65 median $"), std::string::npos) << Description();
  // 6,000 a month at 65 over 35 years of the plan's 2 %: the amount entered.
  EXPECT_NE(Description().find(", your plan $3,000"), std::string::npos) << Description();
  window->menuAction(cmd::kTodayDollars)->trigger();

  // Back to Net worth: the band on display serves it, with no run.
  QTest::mouseClick(Switch()->netWorth(), Qt::LeftButton);
  EXPECT_EQ(state->settings.success.Spending, 0);
  EXPECT_FALSE(window->menuAction(cmd::kSpendingByAge)->isChecked());
  EXPECT_FALSE(Feature()->Running());
  EXPECT_FALSE(ShowsSpendingScene());
  EXPECT_EQ(ItemsOf<ChartPolyline>(Scene()), netWorthLines);
  EXPECT_EQ(Description().find("Spending by Age"), std::string::npos);
  // The summary has the success lines, and no spending figures of a plan that spends as planned.
  window->DlgProc(cmd::kSummary);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().text.find("Spending: median"), std::string::npos);

  window->menuAction(cmd::kShowSuccess)->trigger();
  EXPECT_FALSE(Switch()->isVisible());
}

TEST_F(SpendingSwitchTest, TheItemTheKeyAndAScreenReadersToggleTurnTheSwitch) {
  TurnOnAndWait();
  QAction* item = window->menuAction(cmd::kSpendingByAge);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isCheckable());
  item->trigger();
  EXPECT_EQ(state->settings.success.Spending, 1);
  EXPECT_EQ(Switch()->Shown(), SpendingSwitch::Side::Spending);
  WaitForTheRun();
  EXPECT_TRUE(ShowsSpendingScene());
  item->trigger();
  EXPECT_EQ(Switch()->Shown(), SpendingSwitch::Side::NetWorth);

  // The key, from a text box, which keeps its text; no standard key is bound to it.
  const QKeySequence key(QString::fromLatin1(kSpendingByAgeKey));
  for (int k = QKeySequence::HelpContents; k <= QKeySequence::Cancel; ++k)
    for (const QKeySequence& bound : QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(k)))
      EXPECT_NE(bound, key) << "standard key " << k;
  Combo(panel::kRetExpenses)->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != nullptr; }, 2000));
  const QString before = Combo(panel::kRetExpenses)->currentText();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(state->settings.success.Spending, 1);
  EXPECT_EQ(Combo(panel::kRetExpenses)->currentText(), before);
  EXPECT_EQ(state->settings.success.Show, 1);  // not Ctrl+D's

  // A screen reader's action on a choice, which clicks nothing: a group
  // named "Band" of two radio buttons with their states.
  QAccessibleInterface* group = QAccessible::queryAccessibleInterface(Switch());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Band"));
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Switch()->netWorth());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::RadioButton);
  EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Net worth"));
  EXPECT_FALSE(button->state().checked);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(Switch()->spending())->state().checked);
  QAccessibleActionInterface* actions = button->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(state->settings.success.Spending, 0);
  EXPECT_TRUE(button->state().checked);
  EXPECT_FALSE(ShowsSpendingScene());
}

TEST_F(SpendingSwitchTest, SuccessByAgeTakesThePlaceOfEitherSideUntilASideIsChosen) {
  TurnOnAndWait();
  QAction* byAge = window->menuAction(cmd::kSuccessByAge);
  QAction* spending = window->menuAction(cmd::kSpendingByAge);
  spending->trigger();
  WaitForTheRun();
  byAge->trigger();
  EXPECT_TRUE(byAge->isChecked());
  EXPECT_FALSE(spending->isChecked());
  EXPECT_EQ(Switch()->Shown(), SpendingSwitch::Side::Neither);
  EXPECT_FALSE(ShowsSpendingScene());
  bool byAgeTitle = false;
  for (const ChartText& t : ItemsOf<ChartText>(Scene())) byAgeTitle = byAgeTitle || t.text == "Success by Age";
  EXPECT_TRUE(byAgeTitle);
  // The switch's side is kept: "Success by Age" off shows it again.
  byAge->trigger();
  EXPECT_EQ(Switch()->Shown(), SpendingSwitch::Side::Spending);
  EXPECT_TRUE(ShowsSpendingScene());
  // A side pressed ends "Success by Age": Net worth, though Spending was kept.
  byAge->trigger();
  QTest::mouseClick(Switch()->netWorth(), Qt::LeftButton);
  EXPECT_EQ(state->settings.success.ByAge, 0);
  EXPECT_EQ(state->settings.success.Spending, 0);
  EXPECT_FALSE(byAge->isChecked());
  EXPECT_EQ(Switch()->Shown(), SpendingSwitch::Side::NetWorth);
  EXPECT_EQ(ItemsOf<ChartPolygon>(Scene()).size(), 2u);
  EXPECT_FALSE(ShowsSpendingScene());
  // And the item, from "Success by Age": Spending.
  byAge->trigger();
  spending->trigger();
  EXPECT_EQ(state->settings.success.ByAge, 0);
  EXPECT_EQ(Switch()->Shown(), SpendingSwitch::Side::Spending);
}

TEST_F(SpendingSwitchTest, TheSideIsKeptInTheSettingsAndARulesFiguresNeedNoRunOfTheirOwn) {
  // A rule gives its spending figures anyway; they are in the summary.
  state->ext.spending.rule = "percent";
  TurnOnAndWait();
  const int deliveries = Feature()->Deliveries();
  const JobGeneration generation = Feature()->Generation();
  QTest::mouseClick(Switch()->spending(), Qt::LeftButton);
  EXPECT_EQ(Feature()->Generation(), generation);
  EXPECT_EQ(Feature()->Deliveries(), deliveries);
  EXPECT_EQ(ItemsOf<ChartPolygon>(Scene()).size(), 2u);
  window->DlgProc(cmd::kSummary);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_NE(dialogs.messages.back().text.find("\r\nSpending: median $"), std::string::npos)
      << dialogs.messages.back().text;

  Stop();
  EXPECT_NE(ReadFileText(folder / "fundscape.ini").find("SpendingBand= 1"), std::string::npos)
      << ReadFileText(folder / "fundscape.ini");
  Start();
  EXPECT_EQ(state->settings.success.Spending, 1);
  EXPECT_TRUE(window->menuAction(cmd::kSpendingByAge)->isChecked());
  ASSERT_TRUE(WaitFor([&] { return Feature()->Current() != nullptr && !Feature()->Running(); }));
  EXPECT_EQ(Switch()->Shown(), SpendingSwitch::Side::Spending);
  EXPECT_TRUE(Switch()->isVisible());
  EXPECT_TRUE(ShowsSpendingScene());
  EXPECT_EQ(ItemsOf<ChartPolygon>(Scene()).size(), 2u);
}

TEST_F(SpendingSwitchTest, BeforeAResultAndWithNoRetirementYearTheViewSaysWhy) {
  state->settings.success.Spending = 1;
  // A new plan while Spending shows: the frame says it waits, in words too.
  TurnOnAndWait();
  dialogs.msgBoxAnswers.push_back(7);
  window->DlgProc(cmd::kNew);
  EXPECT_TRUE(ShowsSpendingScene());
  EXPECT_TRUE(ItemsOf<ChartPolygon>(Scene()).empty());
  bool waiting = false;
  for (const ChartText& t : ItemsOf<ChartText>(Scene())) waiting = waiting || t.text == kSpendingWaitText;
  EXPECT_TRUE(waiting);
  EXPECT_EQ(Description(), kSpendingWaitText);
  WaitForTheRun();
  // Retiring after the success age: no year to show.
  const int deliveries = Feature()->Deliveries();
  Type(panel::kRetAge, "98");
  Leave();
  ASSERT_TRUE(WaitFor([&] { return Feature()->Deliveries() > deliveries && !Feature()->Running(); }));
  const std::string why = NoRetirementYearText(95);
  bool said = false;
  for (const ChartText& t : ItemsOf<ChartText>(Scene())) said = said || t.text == why;
  EXPECT_TRUE(said);
  EXPECT_NE(Description().find("\n" + why), std::string::npos) << Description();
}

TEST_F(SuccessWindowTest, DefaultPlanPicture) {
  if (qEnvironmentVariableIsEmpty("FUNDSCAPE_SAVE_PICTURE")) GTEST_SKIP() << "only when asked for";
  TurnOnAndWait();
  const QString file = qEnvironmentVariable("FUNDSCAPE_SAVE_PICTURE");
  window->graphic()->ChartImage().save(file);
  window->menuAction(cmd::kSuccessByAge)->trigger();
  window->graphic()->ChartImage().save(file + QStringLiteral(".by-age.png"));
  window->menuAction(cmd::kSuccessByAge)->trigger();
  window->menuAction(cmd::kSpendingByAge)->trigger();
  ASSERT_TRUE(WaitFor([&] { return !Feature()->Running(); }));
  window->graphic()->ChartImage().save(file + QStringLiteral(".spending.png"));
  window->grab().save(file + QStringLiteral(".spending-window.png"));
  // A rule that follows the paths, on lognormal paths.
  state->ext.spending.rule = "floor-ceiling";
  state->settings.success.method = SuccessMethod::Lognormal;
  window->DlgProc(cmd::kEnter);
  ASSERT_TRUE(WaitFor([&] { return Feature()->Current() != nullptr && !Feature()->Running(); }));
  window->graphic()->ChartImage().save(file + QStringLiteral(".spending-rule.png"));
  state->ext.spending.rule = "constant";
  state->settings.success.method = SuccessMethod::Historical;
  window->menuAction(cmd::kSpendingByAge)->trigger();
  state->settings.success.solve = 1;
  window->resize(window->minimumSize());
  window->DlgProc(cmd::kEnter);
  ASSERT_TRUE(WaitFor([&] { return !Feature()->Running(); }));
  QApplication::processEvents();
  window->graphic()->ChartImage().save(file + QStringLiteral(".smallest.png"));
  window->grab().save(file + QStringLiteral(".smallest-window.png"));
  window->resize(1200, 800);
  window->DlgProc(cmd::kAdv);
  ASSERT_TRUE(WaitFor([&] { return Feature()->Current() != nullptr && !Feature()->Running(); }));
  QApplication::processEvents();
  window->graphic()->ChartImage().save(file + QStringLiteral(".advanced.png"));
}

}  // namespace
}  // namespace fundscape::testing
