// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard in the real main window: the modal run, Apply into either plan,
// Cancel, the two boxes and the risk settings read at start-up.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "../../ui/qt/modal_wait.h"
#include "../../ui/qt/rebuild_window_fixture.h"
#include "ui/command_ids.h"
#include "app/qt/wizard_install.h"
#include "wizard/qt/wizard_window.h"

namespace fundscape::testing {
namespace {

// Drives the wizard inside the main window that the base fixture provides. A test hands RunWizard
// a callback, the callback clicks and types while the wizard is modal, and the checks on panel,
// grid and state follow once the command has returned. Titles and positions are therefore copied
// into locals of the test during the run.
class WizardInstallTest : public WindowFixture {
 protected:
  // Opens the wizard with 569; `act` runs on it while it is modal.
  void RunWizard(std::function<void(WizardWindow&)> act) {
    // Registered before the command is sent, because DlgProc stays in the modal run until the
    // wizard closes. `act` is captured by reference, which is enough as long as the callback runs
    // before RunWizard returns.
    WhenModal([&act](QWidget* w) {
      auto* wizard = qobject_cast<WizardWindow*>(w);
      // A failed ASSERT returns from this lambda alone: `act` is then skipped, but RunWizard
      // carries on.
      ASSERT_NE(wizard, nullptr);
      act(*wizard);
    });
    window->DlgProc(cmd::kWizard);
  }
  // `id` must name a push button of the wizard; for another kind of widget qobject_cast gives
  // null.
  static void Click(WizardWindow& w, int id) { qobject_cast<QPushButton*>(w.Control(id))->click(); }
  static void ApplyAll(WizardWindow& w) {
    // The last Next applies the plan and hides the wizard, which ends the loop. The bound of 20
    // clicks ends it even when the wizard stays visible.
    for (int guard = 0; guard < 20 && w.isVisible(); ++guard) Click(w, cmd::kWizardNext);
  }
};

TEST_F(WizardInstallTest, BasicApplyFillsThePanelAndRecalculates) {
  // Fixed net worth is switched on in both the panel and the record, so that the two checks at the
  // end can see Apply switch it off.
  Panel().SetFixedNWChecked(true);
  state->B.UseFixedNW = 1;
  QString title;
  QPoint where;
  RunWizard([&](WizardWindow& w) {
    title = w.windowTitle();
    where = w.pos();
    ApplyAll(w);
  });
  EXPECT_EQ(title, "Basic Financial Plan Wizard");
  // Centred for a width of 400 and 125 below the window's top: a window 1000 wide gives x = 300.
  // The position is compared only if the primary screen has room for the whole rectangle there.
  const QPoint expected = window->mapToGlobal(QPoint((window->width() - 400) / 2, 125));
  if (QGuiApplication::primaryScreen()->availableGeometry().contains(QRect(expected, QSize(450, 165)))) {
    EXPECT_EQ(where, expected);
  }

  // Compared as exact panel text: the expenses carry a thousands comma, the income has none but
  // ends in a blank.
  EXPECT_EQ(Panel().Text(panel::kPreSavings), "400");
  EXPECT_EQ(Panel().Text(panel::kRetExpenses), "3,400");
  EXPECT_EQ(Panel().Text(panel::kRetIncome), "1000 ");
  EXPECT_FALSE(Panel().FixedNWChecked());
  EXPECT_EQ(window->tabControl()->currentIndex(), 0);
  EXPECT_EQ(window->StatusText(), "  Basic Plan displayed ...");
  // The recalculation read the panel.
  EXPECT_EQ(Value(state->B.PreSavings), 400.0);
  EXPECT_EQ(Value(state->B.RetExpenses), 3400.0);
  EXPECT_EQ(Value(state->B.PreInterest), 5.0);
  EXPECT_EQ(Value(state->B.UseFixedNW), 0);
}

TEST_F(WizardInstallTest, AdvancedApplyWritesTheGridLinesIntoThePlan) {
  // Switches to the Advanced Plan first; the same wizard command then opens the Advanced wizard.
  window->DlgProc(cmd::kAdv);
  QString title;
  RunWizard([&](WizardWindow& w) {
    title = w.windowTitle();
    ApplyAll(w);
  });
  EXPECT_EQ(title, "Advanced Financial Plan Wizard");
  GridCells& grid = *state->grid;
  // The first index is the grid line, the second the column: column 1 holds the description, and
  // the amounts start with a blank.
  EXPECT_EQ(grid.GetCell(1, 1), "Current Age");
  EXPECT_EQ(grid.GetCell(2, 7), " 1,000");
  EXPECT_EQ(grid.GetCell(2, 11), " 2,800");
  EXPECT_EQ(grid.GetCell(2, 12), " 600");
  EXPECT_EQ(grid.GetCell(3, 1), "Inheritance");
  EXPECT_EQ(grid.GetCell(6, 10), " 10,000");
  EXPECT_EQ(window->tabControl()->currentIndex(), 1);
  EXPECT_EQ(window->StatusText(), "  Advanced Plan displayed ...");
  EXPECT_EQ(Value(state->A.AgeNow), 30);
  EXPECT_EQ(Value(state->A.RetAge), 65);
}

TEST_F(WizardInstallTest, CancelKeepsThePlanAndTheAnswersAndApplyKeepsTheAnswers) {
  const std::string savings = Panel().Text(panel::kPreSavings);
  RunWizard([&](WizardWindow& w) {
    Click(w, cmd::kWizardNext);
    // Emptied first so that the field holds nothing but the typed 55 when Cancel is clicked.
    qobject_cast<QLineEdit*>(w.Control(cmd::kWizardText))->setText("");
    QTest::keyClicks(w.Control(cmd::kWizardText), "55");
    Click(w, cmd::kWizardCancel);
  });
  EXPECT_EQ(state->wizard, WizardAnswers());
  EXPECT_EQ(Panel().Text(panel::kPreSavings), savings);

  RunWizard([&](WizardWindow& w) {
    Click(w, cmd::kWizardNext);
    // Not emptied this time, so an age of 55 also needs the typing to replace whatever the field
    // shows.
    QTest::keyClicks(w.Control(cmd::kWizardText), "55");
    ApplyAll(w);
  });
  EXPECT_EQ(state->wizard.AgeNow, 55) << "Apply keeps the answers for the next run";
  EXPECT_EQ(Panel().Text(panel::kAgeNow), " 55");
}

TEST_F(WizardInstallTest, KeysShowTheAnswersAndTheRiskSettings) {
  // Sent to the widget that has the focus, as real typing would be, so the shortcuts must work
  // from there.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].title, "Wizard Input Values");
  EXPECT_EQ(dialogs.messages[0].text, WizardInputsText(WizardAnswers()));
  EXPECT_EQ(dialogs.messages[1].title, "Risk Settings");
  EXPECT_EQ(dialogs.messages[1].text, RiskSettingsText(RiskSettings()));
}

TEST_F(WizardInstallTest, StartUpReadsTheRiskSettingsFileAndResetsTheAnswers) {
  // The file is read at start-up, so the window is stopped, the file written and the window
  // started again.
  Stop();
  std::filesystem::create_directories(folder / "files");
  WriteFileText(folder / "files" / "defaults.txt", "4.5 3.0 6.0 0.20 3.0 3.0 6.0 900 0.90 0.20\n");
  Start();
  EXPECT_EQ(state->riskSettings.Field(1, 1), "4.5  ");
  // The file has one line, so the second row keeps its built-in values. `rows` counts from 0 and
  // BuiltInRiskRow from 1.
  EXPECT_EQ(state->riskSettings.rows[1], BuiltInRiskRow(2));
  window->DlgProc(cmd::kRiskSettings);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // Ten values, each padded with blanks to five characters, make the 50 compared here.
  EXPECT_EQ(dialogs.messages[0].text.substr(0, 50), "4.5  3.0  6.0  0.20 3.0  3.0  6.0  900  0.90 0.20 ");
}

}  // namespace
}  // namespace fundscape::testing
