// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, layout, tabs, the splitter bar, system commands and exit of the main window.
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <fstream>
#include <sstream>

#include "chart/qt/chart_widget.h"
#include "model/version.h"
#include "storage/settings_file.h"
#include "main_window_fixture.h"
#include "ui/command_ids.h"
#include "ui/window_layout.h"
#include "ui/qt/splitter_bar.h"
#include "ui/qt/toolbar_button.h"

namespace fundscape {
namespace {

// Starts the main window from various settings files and checks its placement, its layout, how the
// tabs and buttons switch plans, dragging of the splitter bar, and what closing writes. Most
// layout numbers hang on one setting, VABarTop, the top of the bar: the chart ends 10 above it and
// the tabs begin 15 below it. System commands pass through the fixture's rule, which records them
// and answers with allowClose. Tests that look at the written settings close the window first and
// then read the file back through ReadFile.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(MainWindowTest, FirstStartWithoutSettingsFile) {
  Start();
  // The default 830 by 630 at (300, 150), fitted to the 800 by 800 offscreen screen.
  EXPECT_EQ(window->frameGeometry(), QRect(0, 150, 800, 630));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Fundscape   ") + QLatin1String(kVersionText));
  EXPECT_EQ(window->SelectedTab(), 1);
  EXPECT_EQ(window->tabControl()->tabText(0), QStringLiteral("  Basic Financial Plan"));
  EXPECT_EQ(window->tabControl()->tabText(1), QStringLiteral("  Advanced Financial Plan"));
  EXPECT_EQ(window->StatusText(), " Welcome to Fundscape!");
  // Taken from the fixture's fixed date, 06-15-2031.
  EXPECT_EQ(state.currentYear, 2031);
  EXPECT_FALSE(window->advancedToolbar()->isVisible());
  EXPECT_TRUE(window->mainToolbar()->isVisible());
  // The fixture only names these two folders; start-up has to create them.
  EXPECT_TRUE(std::filesystem::is_directory(paths.plansDir));
  EXPECT_TRUE(std::filesystem::is_directory(paths.filesDir));
  // The other parts' start-up steps in their order; the tab handler did not run.
  EXPECT_EQ(calls, (std::vector<std::string>{"LoadWizardState", "SetListView", "ShowTipControls", "StartupPlan"}));
  EXPECT_EQ(rebuilds, 0);
  // Layout of the stored default split.
  EXPECT_EQ(window->splitter()->geometry(), QRect(10, 330, window->width() - 20, 6));
  EXPECT_EQ(window->graphic()->geometry(), QRect(10, 70, window->width() - 20, 250));
  EXPECT_EQ(window->tabControl()->pos(), QPoint(5, 345));
}

TEST_F(MainWindowTest, OffScreenPlacement) {
  struct Case {
    const char* what;
    // Passed to the window before it initialises, because that is when the stored position is used
    // or left alone.
    bool positionUnsupported;
    int left, top;
    QSize size;
  } const cases[] = {
      {"position known: the defaults, fitted to the screen", false, 0, 150, QSize(800, 630)},
      {"no position (Wayland): size only, Left and Top kept", true, -5000, -4000, QSize(800, 700)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The state outlives each window in this loop, so values from the first case must not reach
    // the second.
    state.settings = SettingsVars{};
    WriteSettingsFile("[All]\nLeft=-5000\nTop=-4000\nWidth=900\nHeight=700\n");
    Start([&](MainWindow& w) { w.SetPositionUnsupported(c.positionUnsupported); });
    // In the first case nothing of the stored window would be on the screen, so the default
    // position and size replace it. In the second the stored corner is kept, and only the width is
    // cut, from 900 to 800; the height of 700 fits.
    EXPECT_EQ(state.settings.Left, c.left);
    EXPECT_EQ(state.settings.Top, c.top);
    EXPECT_EQ(window->frameGeometry().size(), c.size);
    // Closes and releases this window before the next Start. The framework's own call at the end
    // then finds no window and does nothing.
    TearDown();
  }
}

// A stored 100000 by 100000 window crashed the start without a window manager
// and was written back as it was.
TEST_F(MainWindowTest, AHugeStoredWindowStartsWithinTheScreenAndIsWrittenBackSo) {
  WriteSettingsFile("[All]\nTop= -10\nWidth= 100000\nHeight= 100000\n");
  Start();
  const QRect area = window->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(window->frameGeometry())) << area.width() << " by " << area.height();
  // A window cut down to the whole available area can only sit at its top left corner.
  EXPECT_EQ(window->frameGeometry().topLeft(), area.topLeft());
  // Drawing the chart into a pixmap shows that it has a usable size.
  EXPECT_FALSE(window->graphic()->grab().isNull());
  allowClose = true;
  EXPECT_TRUE(window->close());
  const std::string ini = ReadFile(paths.settingsFile);
  // The line end is part of the search, so that a width of 800 is not found inside 8000.
  EXPECT_NE(ini.find("Width= " + std::to_string(area.width()) + "\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Height= " + std::to_string(area.height()) + "\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Top= " + std::to_string(area.top()) + "\n"), std::string::npos) << ini;
}

// A settings file of hundreds of megabytes was read whole and kept for the whole run.
TEST_F(MainWindowTest, ASettingsFileAbove1MiBIsLeftAloneAndTheStatusBarSaysSo) {
  std::string huge = "[All]\nShowPie= 0\n";
  // Fills the file up to 2 MiB with semicolons; the valid ShowPie line stays at the front, where
  // reading even the first part would pick it up.
  huge.resize(2 * 1024 * 1024, ';');
  WriteSettingsFile(huge);
  Start();
  EXPECT_EQ(window->StatusText(), kSettingsTooLargeNotice);
  // Still the default 1, so the 0 in the file was not applied.
  EXPECT_EQ(state.settings.ShowPie, 1);
  allowClose = true;
  EXPECT_TRUE(window->close());
  // Closing normally writes the settings. Here the file must stay the same to the last byte, or
  // the user's content would be lost.
  EXPECT_EQ(ReadFile(paths.settingsFile), huge);
}

TEST_F(MainWindowTest, StoredPlanAndGraphOnlyTakeEffectAtStart) {
  WriteSettingsFile("[All]\nLastTAB=2\nBasicCalc=0\nHideBottomHalf=1\nVABarTop=300\n");
  Start();
  EXPECT_EQ(window->SelectedTab(), 2);
  EXPECT_EQ(state.settings.BasicCalc, 0);
  EXPECT_EQ(window->StatusText(), " Welcome to Fundscape!");  // selecting from code writes no status
  EXPECT_EQ(rebuilds, 0);
  EXPECT_FALSE(window->advancedToolbar()->isVisible());  // hidden in graph-only even for Advanced
  // Graph-only mode moves the bar and the tabs to 50 below the window's bottom edge, out of sight,
  // and gives the chart the height less 100.
  EXPECT_EQ(window->splitter()->y(), Height() + 50);
  EXPECT_EQ(window->tabControl()->pos(), QPoint(5, Height() + 50));
  EXPECT_EQ(window->graphic()->size(), QSize(window->width() - 20, Height() - 100));
  EXPECT_TRUE(window->button(cmd::kAdv)->isChecked());
  EXPECT_FALSE(window->button(cmd::kStd)->isChecked());
}

TEST_F(MainWindowTest, TabClickSwitchesThePlanLikeTheButtons) {
  Start();
  QTabBar* bar = window->tabControl()->tabBar();
  // Remembered so that the way back to the Basic plan can be checked against the same place.
  const int tabTop = window->tabControl()->y();

  // The tab bar counts from 0 and SelectedTab from 1, so tab 1 here is plan 2.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(window->SelectedTab(), 2);
  EXPECT_EQ(state.settings.BasicCalc, 0);
  EXPECT_EQ(window->StatusText(), "  Advanced Plan displayed ...");
  EXPECT_EQ(rebuilds, 1);
  EXPECT_TRUE(window->button(cmd::kAdv)->isChecked());
  EXPECT_FALSE(window->button(cmd::kStd)->isChecked());
  EXPECT_TRUE(window->advancedToolbar()->isVisible());
  // The Advanced toolbar takes the place where the tabs began, and the tabs move down by 55 to
  // make room: from 345 to 400 with the default bar.
  EXPECT_EQ(window->advancedToolbar()->y(), state.settings.VABarTop + 15);
  EXPECT_EQ(window->tabControl()->y(), tabTop + 55);

  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  EXPECT_EQ(state.settings.BasicCalc, 1);
  EXPECT_EQ(window->StatusText(), "  Basic Plan displayed ...");
  EXPECT_EQ(rebuilds, 2);
  EXPECT_FALSE(window->advancedToolbar()->isVisible());
  EXPECT_EQ(window->tabControl()->y(), tabTop);
}

TEST_F(MainWindowTest, PlanButtonsSelectTheTabWithoutItsHandler) {
  Start();
  // Selecting the plan by button also changes the tab, and that change must not run the tab
  // handler a second time.
  window->button(cmd::kAdv)->click();
  EXPECT_EQ(window->SelectedTab(), 2);
  EXPECT_EQ(state.settings.BasicCalc, 0);
  EXPECT_EQ(window->StatusText(), "  Advanced Plan displayed ...");
  EXPECT_EQ(rebuilds, 1);  // once, not again through the tab control
  EXPECT_TRUE(window->button(cmd::kAdv)->isChecked());

  window->button(cmd::kStd)->click();
  EXPECT_EQ(window->SelectedTab(), 1);
  EXPECT_EQ(state.settings.BasicCalc, 1);
  EXPECT_EQ(window->StatusText(), "  Basic Plan displayed ...");
  EXPECT_EQ(rebuilds, 2);
  EXPECT_TRUE(window->button(cmd::kStd)->isChecked());
  EXPECT_FALSE(window->button(cmd::kAdv)->isChecked());
}

TEST_F(MainWindowTest, AttachedTablesAreSizedAndShownBySettings) {
  Start();
  // Plain widgets are enough here: AttachControl hands them over under the ids by which the window
  // sizes and shows them.
  auto* basicTable = new QWidget(window->basicPage());
  auto* advTable = new QWidget(window->advancedPage());
  auto* grid = new QWidget(window->advancedPage());
  window->AttachControl(cmd::kBasicResults, basicTable);
  window->AttachControl(cmd::kAdvResults, advTable);
  window->AttachControl(cmd::kGrid, grid);
  window->resize(814, 1000);
  window->DlgProc(cmd::kDetails);  // HideDetails 1 -> 0
  const int v = state.settings.VABarTop;
  EXPECT_EQ(state.settings.HideDetails, 0);
  EXPECT_TRUE(window->button(cmd::kDetails)->isChecked());
  EXPECT_FALSE(basicTable->isHidden());
  EXPECT_FALSE(advTable->isHidden());
  // With the bar at its default 330, the basic table gets 1000 - 330 - 270 = 400 and the advanced
  // one 1000 - 330 - 375 = 295. The width is 814 less 20.
  EXPECT_EQ(basicTable->size(), QSize(794, 1000 - v - 270));
  EXPECT_EQ(advTable->size(), QSize(794, 1000 - v - 375));
  EXPECT_EQ(grid->size(), QSize(794, 240));

  window->DlgProc(cmd::kDetails);
  EXPECT_TRUE(basicTable->isHidden());
  EXPECT_TRUE(advTable->isHidden());
  // With the tables hidden, the grid grows from 240 into the space they leave: 1000 - 330 - 130 =
  // 540.
  EXPECT_EQ(grid->size(), QSize(794, 1000 - v - 130));
  EXPECT_FALSE(window->button(cmd::kDetails)->isChecked());
}

TEST_F(MainWindowTest, GraphOnlyHidesTheDataTabAndComesBack) {
  WriteSettingsFile("[All]\nBasicCalc=0\nLastTAB=2\n");
  Start();
  // Kept to show that graph-only mode leaves the stored split alone and the bar returns to it.
  const int v = state.settings.VABarTop;
  ASSERT_TRUE(window->advancedToolbar()->isVisible());

  window->button(cmd::kSettings)->click();
  EXPECT_EQ(state.settings.HideBottomHalf, 1);
  EXPECT_EQ(window->StatusText(), "  Data TAB hidden");
  EXPECT_FALSE(window->advancedToolbar()->isVisible());
  EXPECT_EQ(window->splitter()->y(), Height() + 50);
  EXPECT_EQ(window->graphic()->size(), QSize(window->width() - 20, Height() - 100));
  EXPECT_TRUE(window->menuAction(cmd::kGraphOnly)->isChecked());
  // The tabs are out of sight now, so the keyboard focus must not stay in them; it goes to the
  // chart and comes back below.
  EXPECT_TRUE(window->graphic()->hasFocus());

  // Goes in by the button and out by the popup item: both act on the same setting.
  window->menuAction(cmd::kGraphOnly)->trigger();
  EXPECT_EQ(state.settings.HideBottomHalf, 0);
  EXPECT_EQ(window->StatusText(), "  Data TAB displayed");
  EXPECT_TRUE(window->advancedToolbar()->isVisible());
  EXPECT_EQ(window->splitter()->y(), v);
  EXPECT_EQ(window->graphic()->height(), v - 80);
  EXPECT_TRUE(window->tabControl()->hasFocus());
}

// Adds the steps of a bar drag, to be called in the order Press, MoveTo, Release. Each step also
// places the real cursor or reads it back, so that the positions in the events agree with QCursor.
class SplitterTest : public MainWindowTest {
 protected:
  // Grabs the bar 3 below its top edge. A drag to clientY therefore puts the bar at clientY - 3,
  // which the expected values below take into account.
  void Press() {
    QCursor::setPos(window->splitter()->mapToGlobal(QPoint(50, 3)));
    QTest::mousePress(window->splitter(), Qt::LeftButton, {}, QPoint(50, 3));
  }
  // The move event is built by hand so that it carries the left button as held down; clientY is
  // measured in the window, not in the bar.
  void MoveTo(int clientY) {
    QCursor::setPos(window->mapToGlobal(QPoint(60, clientY)));
    QMouseEvent move(QEvent::MouseMove, window->splitter()->mapFromGlobal(QCursor::pos()), QCursor::pos(),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->splitter(), &move);
  }
  // Lets go where MoveTo left the cursor, converted to the bar, which has moved in the meantime.
  void Release() {
    QTest::mouseRelease(window->splitter(), Qt::LeftButton, {}, window->splitter()->mapFromGlobal(QCursor::pos()));
  }
};

TEST_F(SplitterTest, DragMovesOnlyTheBarUntilRelease) {
  Start();
  window->resize(814, 800);
  ASSERT_EQ(window->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(window->splitter()->cursor().shape(), Qt::SizeVerCursor);
  const QPoint tabBefore = window->tabControl()->pos();

  Press();
  MoveTo(503);
  // 503 less the 3 of the grab point.
  EXPECT_EQ(window->splitter()->y(), 500);
  EXPECT_EQ(window->splitter()->color(), QColor(128, 128, 128));
  EXPECT_EQ(window->tabControl()->pos(), tabBefore);  // the rest follows on release
  Release();
  // The release stores the split and lays out the rest: tabs at 500 + 15, chart height 500 - 80.
  EXPECT_EQ(state.settings.VABarTop, 500);
  EXPECT_EQ(window->tabControl()->pos(), QPoint(5, 515));
  EXPECT_EQ(window->graphic()->height(), 420);
  EXPECT_EQ(window->splitter()->color(), QColor(0, 255, 0));
}

TEST_F(SplitterTest, TheDraggedBarStaysAboveTheChartAndTheTabs) {
  Start();
  window->resize(814, 800);
  const int chartBottom = window->graphic()->geometry().bottom();
  const int tabTop = window->tabControl()->y();
  // One position over the chart and one over the tabs, both taken from the layout before the first
  // drag.
  for (int cursorY : {chartBottom - 40, tabTop + 60}) {
    Press();
    MoveTo(cursorY);
    const int barY = window->splitter()->y();
    EXPECT_EQ(barY, cursorY - 3);
    // childAt gives the topmost child at a point. It is asked before the release, while the bar
    // still overlaps its neighbours.
    EXPECT_EQ(window->childAt(QPoint(100, barY + 2)), window->splitter()) << cursorY;
    Release();
  }
}

TEST_F(SplitterTest, DragStopsAtTheLimits) {
  Start();
  window->resize(814, 800);
  struct Case {
    int cursorY;
    // In a window 800 high the bar stays between 270 and 650. The cursor at 40 would mean 37 and
    // is held at 270, 790 would mean 787 and is held at 650, and 400 gives 397 unhindered.
    int barY;
  } const cases[] = {{40, 270}, {-200, 270}, {790, 650}, {5000, 650}, {400, 397}};
  for (const Case& c : cases) {
    Press();
    MoveTo(c.cursorY);
    EXPECT_EQ(window->splitter()->y(), c.barY) << c.cursorY;
    Release();
    // The stored value is limited too, not just the place where the bar is drawn.
    EXPECT_EQ(state.settings.VABarTop, c.barY) << c.cursorY;
  }
}

TEST_F(SplitterTest, DoubleClickPutsTheBarBelowTheMiddle) {
  Start();
  // The bar goes to half the height plus 60: 350 + 60 = 410 and 500 + 60 = 560.
  for (const auto& [height, bar] : {std::pair{700, 410}, std::pair{1000, 560}}) {
    window->resize(814, height);
    QTest::mouseDClick(window->splitter(), Qt::LeftButton, {}, QPoint(50, 3));
    EXPECT_EQ(state.settings.VABarTop, bar) << height;
    EXPECT_EQ(window->splitter()->y(), bar);
  }
}

TEST_F(SplitterTest, TheChosenSplitComesBackAfterAShrinkAndAGrow) {
  Start();
  window->resize(814, 800);
  Press();
  MoveTo(403);
  Release();
  ASSERT_EQ(state.settings.VABarTop, 400);

  window->resize(814, 300);  // held at the minimum height, where the bar can only be at 270
  EXPECT_EQ(window->height(), kMinClientHeight);
  EXPECT_EQ(window->splitter()->y(), 270);
  // The layout follows the bar as shown, not the stored split: 270 - 80 = 190.
  EXPECT_EQ(window->graphic()->height(), 190);
  // Shrinking must not overwrite the user's choice, or growing the window again could not bring it
  // back.
  EXPECT_EQ(state.settings.VABarTop, 400);

  window->resize(814, 1000);
  EXPECT_EQ(window->splitter()->y(), 400);
  EXPECT_EQ(window->graphic()->height(), 320);
  EXPECT_EQ(window->tabControl()->y(), 415);
}

TEST_F(MainWindowTest, TheWindowKeepsAMinimumSizeAtWhichNothingOverlaps) {
  Start();
  // Smaller than the minimum both ways, so the window must stop at the two constants.
  window->resize(250, 200);
  EXPECT_EQ(window->size(), QSize(kMinClientWidth, kMinClientHeight));
  const QRect chart = window->graphic()->geometry();
  const QRect bar = window->splitter()->geometry();
  const QRect tabs = window->tabControl()->geometry();
  const QRect status = window->statusBar()->geometry();
  EXPECT_LE(chart.bottom(), bar.top());
  EXPECT_LE(bar.bottom(), tabs.top());
  EXPECT_LE(tabs.bottom(), status.top());
  EXPECT_GE(status.top(), chart.bottom());
  // QRect::bottom() is the last row inside the rectangle, hence height - 1.
  EXPECT_EQ(status.bottom(), window->height() - 1);
}

TEST_F(MainWindowTest, RefusedCloseKeepsTheWindowAndWritesNothing) {
  Start();
  window->button(cmd::kAdv)->click();
  allowClose = false;
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  ASSERT_FALSE(systemCommands.empty());
  EXPECT_EQ(systemCommands.back(), MainWindow::SystemCommand::Close);
  EXPECT_EQ(lastTabAtSystemCommand, 2);  // stored before the close rules ran
  // The test never wrote a settings file, so one found here could only come from the refused
  // close.
  EXPECT_FALSE(std::filesystem::exists(paths.settingsFile));
}

TEST_F(MainWindowTest, CloseWritesTheSettings) {
  Start();
  window->button(cmd::kAdv)->click();
  // One step of the cycle from the default 2, which gives the 3 looked for below.
  window->DlgProc(cmd::kCycleGraph);
  // Moves the window away from its starting place, so the written Left and Top must be the current
  // ones.
  window->move(320, 170);
  allowClose = true;
  EXPECT_TRUE(window->close());
  const std::string ini = ReadFile(paths.settingsFile);
  EXPECT_NE(ini.find("LastTAB= 2"), std::string::npos) << ini;
  EXPECT_NE(ini.find("BasicCalc= 0"), std::string::npos);
  EXPECT_NE(ini.find("GraphContent= 3"), std::string::npos);
  EXPECT_NE(ini.find("Left= 320"), std::string::npos);
  EXPECT_NE(ini.find("Top= 170"), std::string::npos);
  EXPECT_NE(ini.find("Width= 800"), std::string::npos);  // fitted to the offscreen screen
}

TEST_F(MainWindowTest, RestartStepOnlyAfterAClose) {
  Start();
  int restarts = 0;
  window->hooks().RestartUpdate.Set([&] { ++restarts; });
  // The window has not been closed yet, so the exit steps must leave out the restart.
  window->RunExitSteps();
  EXPECT_EQ(restarts, 0);
  window->close();
  window->RunExitSteps();
  EXPECT_EQ(restarts, 1);
}

// Moves and resizes count once they have been quiet this long; short, so the tests do not sleep long.
constexpr int kQuietMs = 50;

TEST_F(MainWindowTest, WindowStateChangesAreSystemCommands) {
  // Set before the window initialises, so that the short interval holds from the first show on.
  Start([](MainWindow& w) { w.SetGeometryQuietInterval(kQuietMs); });
  window->button(cmd::kAdv)->click();
  window->setWindowState(Qt::WindowMaximized);
  ASSERT_FALSE(systemCommands.empty());
  EXPECT_EQ(systemCommands.back(), MainWindow::SystemCommand::Maximize);
  EXPECT_EQ(lastTabAtSystemCommand, 2);
  window->setWindowState(Qt::WindowNoState);
  EXPECT_EQ(systemCommands.back(), MainWindow::SystemCommand::Restore);
  // The resize that came with the state change is not counted as a user resize.
  QTest::qWait(3 * kQuietMs);
  // Three quiet intervals have passed, time enough for a Size command to have been reported after
  // Restore.
  EXPECT_EQ(systemCommands.back(), MainWindow::SystemCommand::Restore);
}

TEST_F(MainWindowTest, AUserMoveCountsOnceWhenItEnds) {
  Start([](MainWindow& w) { w.SetGeometryQuietInterval(kQuietMs); });
  QTest::qWait(3 * kQuietMs);  // past the first show
  systemCommands.clear();
  // The moves follow each other without the event loop running, so none of them is followed by a
  // quiet interval yet.
  for (int i = 1; i <= 5; ++i) window->move(300 + i * 10, 150);
  EXPECT_TRUE(systemCommands.empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !systemCommands.empty(); }, 2000));
  // Waits on after the first report, so that a second one for the same series would be caught.
  QTest::qWait(2 * kQuietMs);
  EXPECT_EQ(systemCommands, (std::vector<MainWindow::SystemCommand>{MainWindow::SystemCommand::Move}));

  systemCommands.clear();
  window->resize(700, 500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !systemCommands.empty(); }, 2000));
  EXPECT_EQ(systemCommands.back(), MainWindow::SystemCommand::Size);
}

TEST_F(MainWindowTest, RecalcMessageRunsAfterThePostingHandler) {
  Start();
  // TabProc only posts the recalculation; it runs when the posted events are delivered, after the
  // handler that asked for it has returned.
  window->TabProc(540, 1);  // a list selection in a combo box
  EXPECT_EQ(rebuilds, 0);
  QCoreApplication::sendPostedEvents(window.get());
  EXPECT_EQ(rebuilds, 1);

  // For this check box code 0 counts as a change, while the combo box above needs code 1; the
  // calls further down use the wrong code or id.
  window->TabProc(cmd::kFixedNWCheck, 0);
  QCoreApplication::sendPostedEvents(window.get());
  EXPECT_EQ(rebuilds, 2);

  // Other notification codes and ids do nothing.
  window->TabProc(540, 5);
  window->TabProc(545, 1);
  window->TabProc(cmd::kFixedNWCheck, 1);
  QCoreApplication::sendPostedEvents(window.get());
  EXPECT_EQ(rebuilds, 2);

  window->TabProc(cmd::kEnter, 0);  // Enter recalculates at once
  EXPECT_EQ(rebuilds, 3);
}

TEST_F(MainWindowTest, EnterOnTheBasicPageRecalculates) {
  Start();
  auto* field = new QLineEdit(window->basicPage());
  field->show();
  field->setFocus();
  // The field has no handler of its own, so the rebuild must come from the window's handling of
  // Enter.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(rebuilds, 1);
}

TEST_F(MainWindowTest, ControlsHaveAccessibleNames) {
  Start();
  for (QToolBar* bar : {window->mainToolbar(), window->advancedToolbar()}) {
    for (auto* button : bar->findChildren<ToolbarButton*>()) {
      EXPECT_FALSE(button->accessibleName().isEmpty()) << button->id();
      // The spoken name is the button's text, so the two cannot drift apart.
      EXPECT_EQ(button->accessibleName(), button->text());
    }
  }
  EXPECT_FALSE(window->splitter()->accessibleName().isEmpty());
  EXPECT_FALSE(window->graphic()->accessibleName().isEmpty());
  EXPECT_FALSE(window->tabControl()->accessibleName().isEmpty());
  // The status text sits in a label inside the bar, and SetStatus must reach that label.
  auto* label = window->statusBar()->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  window->SetStatus("  File saved");
  EXPECT_EQ(label->text(), QStringLiteral("  File saved"));
}

}  // namespace
}  // namespace fundscape
