// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard window on its own, shown without its modal loop, driven by keys and clicks.
#include "wizard/qt/wizard_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "grid/qt/grid_widget.h"
#include "ui/command_ids.h"

namespace fundscape {
namespace {

// Drives a real WizardWindow with key and mouse events and checks its controls, its focus and the
// answers it writes. A test calls Open first, moves on with GoTo, which clicks Next, and finds
// controls by command id. The window edits the fixture's answers while the user types, so tests
// read them directly without pressing Apply. Closing the window any other way must put the old
// answers back.
class WizardWindowTest : public ::testing::Test {
 protected:
  // The window must be active before keys are sent, because Focus() returns null while no window
  // of the program has the focus. A failed ASSERT here leaves only this helper, not the calling
  // test.
  void Open(bool basic) {
    wizard = std::make_unique<WizardWindow>(answers, basic, nullptr);
    wizard->show();
    wizard->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
  }
  void TearDown() override {
    if (wizard) wizard->hide();
    wizard.reset();
    QApplication::processEvents();  // the pages' controls go with deleteLater
  }

  // Gives null both when the page has no such control and when the control is of another type.
  // Look controls up again after a page change, since the set differs from page to page.
  template <class T>
  T* Control(int id) {
    return qobject_cast<T*>(wizard->Control(id));
  }
  QString Question() { return Control<QLabel>(cmd::kWizardQuestion)->text(); }
  QPushButton* Next() { return Control<QPushButton>(cmd::kWizardNext); }
  void ClickNext() { QTest::mouseClick(Next(), Qt::LeftButton); }
  // Goes forward only. A target behind the current page fails the ASSERT, and one past the last
  // page would never be reached, because Next applies there and the page number stops rising.
  void GoTo(int page) {
    while (wizard->Flow().Page() < page) ClickNext();
    ASSERT_EQ(wizard->Flow().Page(), page);
  }
  QWidget* Focus() { return QApplication::focusWidget(); }
  // Typing into the focused widget, wherever the first key moves the focus (a cell's editor).
  void Type(const QString& text) {
    for (const QChar c : text) QTest::keyClicks(Focus(), QString(c));
  }

  // Declared before the window, so it is destroyed after it; the window writes into this object.
  WizardAnswers answers;
  std::unique_ptr<WizardWindow> wizard;
};

TEST_F(WizardWindowTest, WindowHasItsTitleSizeAndLastingButtons) {
  Open(true);
  EXPECT_EQ(wizard->windowTitle(), "Basic Financial Plan Wizard");
  EXPECT_TRUE(wizard->isModal());
  EXPECT_FALSE(wizard->windowIcon().isNull());
  EXPECT_EQ(wizard->size(), QSize(450, 165));
  EXPECT_FALSE(Control<QLabel>(cmd::kWizardPicture)->pixmap().isNull());
  EXPECT_EQ(Control<QPushButton>(cmd::kWizardCancel)->geometry(), QRect(210, 130, 50, 20));
  EXPECT_EQ(Next()->geometry(), QRect(330, 130, 50, 20));
  EXPECT_EQ(Question(),
            "Basic Financial Plan Wizard!\n\nYou're just 5 questions away from completing your Basic Financial Plan!");
  EXPECT_EQ(wizard->Control(cmd::kWizardPrev), nullptr) << "the welcome page has no Prev";
  EXPECT_EQ(Focus(), Next());
}

TEST_F(WizardWindowTest, EveryPageShowsItsInputWithTheFocusOnIt) {
  for (const bool basic : {true, false}) {
    SCOPED_TRACE(basic ? "basic" : "advanced");
    Open(basic);
    // The loop has no end condition of its own. It breaks on the complete page before the step
    // runs, so Apply is never clicked.
    for (int page = 0;; ClickNext(), ++page) {
      SCOPED_TRACE(page);
      ASSERT_EQ(wizard->Flow().Page(), page);
      const WizardPage p = WizardPageOf(basic, page);
      EXPECT_EQ(Question().toStdString(), p.question);
      EXPECT_EQ(wizard->Control(cmd::kWizardPrev) != nullptr, page > 0);
      auto* edit = Control<QLineEdit>(cmd::kWizardText);
      EXPECT_EQ(edit != nullptr, p.input == WizardInput::Text);
      EXPECT_EQ(wizard->Control(cmd::kWizardOption1) != nullptr, p.input == WizardInput::Options);
      EXPECT_EQ(wizard->Control(cmd::kWizardGrid) != nullptr, p.input == WizardInput::Grid);
      if (edit != nullptr) {
        EXPECT_EQ(Focus(), edit);
        // With the old text selected, the first key typed replaces it. The typing tests below
        // count on this.
        EXPECT_EQ(edit->selectedText(), edit->text()) << "all its text selected";
        EXPECT_EQ(edit->text().toStdString(), wizard->Flow().TextBoxText());
        EXPECT_EQ(Control<QLabel>(cmd::kWizardQuestion)->buddy(), edit) << "read with its question";
      } else if (p.input == WizardInput::Options) {
        // The flow works out the checked button from the stored answer, so this compares the
        // screen with the answers.
        auto* checked = Control<QRadioButton>(wizard->Flow().CheckedOption());
        ASSERT_NE(checked, nullptr);
        EXPECT_TRUE(checked->isChecked());
        EXPECT_EQ(Focus(), checked);
        EXPECT_EQ(checked->accessibleDescription().toStdString(), p.question);
      } else if (p.input == WizardInput::Grid) {
        EXPECT_EQ(Focus(), wizard->Control(cmd::kWizardGrid));
        EXPECT_EQ(wizard->Control(cmd::kWizardGrid)->accessibleName().toStdString(), p.question);
      }
      EXPECT_EQ(Next()->text(), p.complete ? "Apply" : "Next");
      if (p.complete) break;
    }
    wizard->hide();
  }
}

TEST_F(WizardWindowTest, TypedNumbersAreStoredAndEnterGoesOn) {
  Open(true);
  GoTo(4);
  // Typing replaces the selected start value, and the answer follows each key without Next being
  // pressed.
  QTest::keyClicks(Focus(), "1,500");
  EXPECT_EQ(answers.MonthlyIncome, 1500.0f);
  // After typing nothing is selected, so without Ctrl+A "lots" would be added to "1,500". Text
  // that isn't a number stores 0 and does not keep the earlier 1500.
  QTest::keyClick(Focus(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Focus(), "lots");
  EXPECT_EQ(answers.MonthlyIncome, 0.0f);
  QTest::keyClick(Focus(), Qt::Key_Return);
  EXPECT_EQ(wizard->Flow().Page(), 5);
}

TEST_F(WizardWindowTest, ArrowKeysMoveBetweenOptionButtonsAndSetTheAnswer) {
  Open(false);
  GoTo(5);
  // Risk starts at 2, so the second button has the focus. Right gives 3, then Left twice gives 2
  // and 1. Focus() is asked again for each key because the arrow moves the focus along with the
  // choice.
  ASSERT_EQ(Focus(), wizard->Control(cmd::kWizardOption2));
  QTest::keyClick(Focus(), Qt::Key_Right);
  EXPECT_EQ(answers.Risk, 3);
  QTest::keyClick(Focus(), Qt::Key_Left);
  QTest::keyClick(Focus(), Qt::Key_Left);
  EXPECT_EQ(answers.Risk, 1);
  GoTo(7);
  QTest::mouseClick(Control<QRadioButton>(cmd::kWizardOption2), Qt::LeftButton);
  EXPECT_EQ(answers.MedicalInflation, 0);
}

TEST_F(WizardWindowTest, TabGoesFromTheInputToCancelPrevAndNext) {
  Open(false);
  // One page of each input kind: text box, option buttons and grid. They must rise, as GoTo can't
  // go back.
  for (const int page : {4, 8, 9}) {
    SCOPED_TRACE(page);
    GoTo(page);
    QWidget* input = Focus();
    const int expected[] = {cmd::kWizardCancel, cmd::kWizardPrev, cmd::kWizardNext};
    for (const int id : expected) {
      QTest::keyClick(Focus(), Qt::Key_Tab);
      EXPECT_EQ(Focus(), wizard->Control(id)) << id;
    }
    // The input is a single stop in the round: Tab doesn't step through the option buttons or the
    // grid's cells while no cell is being edited.
    QTest::keyClick(Focus(), Qt::Key_Tab);
    EXPECT_EQ(Focus(), input) << "round to the input again";
  }
}

TEST_F(WizardWindowTest, GridPageEditsTheListAndIsRebuiltFromItOnTheNextVisit) {
  Open(false);
  GoTo(9);
  GridWidget* grid = wizard->Grid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GRID_GET(1, 1), "Inheritance");
  EXPECT_EQ(grid->GRID_GET(2, 3), "150,000");

  // Typed with the keyboard into row 3.
  grid->SetCurrentCell(3, 1);
  // The first key opens the cell's editor. While it is open, Tab stores the text and moves one
  // column on, and Return stores the last cell.
  Type("Bonus");
  QTest::keyClick(Focus(), Qt::Key_Tab);
  Type("68");
  QTest::keyClick(Focus(), Qt::Key_Tab);
  Type("2,000");
  QTest::keyClick(Focus(), Qt::Key_Return);
  // "Clear Row" on row 2 from the grid's own menu.
  grid->SetCurrentCell(2, 2);
  ASSERT_NE(grid->contextMenu(), nullptr);
  // The first menu entry clears the row of the current cell, which is why row 2 is made current
  // first.
  grid->contextMenu()->actions().at(0)->trigger();
  const std::string expected = "Inheritance:::65:::25,000;;;::::::;;;Bonus:::68:::2,000;;;";
  // Only the start is compared, since the list is padded with blanks to its fixed length.
  EXPECT_EQ(answers.LumpIncome.substr(0, expected.size()), expected);

  QTest::mouseClick(Control<QPushButton>(cmd::kWizardPrev), Qt::LeftButton);
  ClickNext();
  // The page was built again, so the grid is fetched anew instead of using the earlier pointer.
  GridWidget* again = wizard->Grid();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GRID_GET(1, 3), "25,000");
  EXPECT_EQ(again->GRID_GET(2, 1), "");
  EXPECT_EQ(again->GRID_GET(3, 1), "Bonus");
  EXPECT_EQ(again->GRID_GET(3, 3), "2,000");

  // "Clear All" empties every row of the list.
  again->contextMenu()->actions().at(1)->trigger();
  // An empty row takes 9 characters, six colons and three semicolons, so three rows take 27.
  EXPECT_EQ(answers.LumpIncome.substr(0, 27), "::::::;;;::::::;;;::::::;;;");
  EXPECT_EQ(answers.LumpExpense, WizardAnswers().LumpExpense);
}

TEST_F(WizardWindowTest, CellStillBeingEditedCountsWhenNextIsClicked) {
  Open(false);
  GoTo(10);
  GridWidget* grid = wizard->Grid();
  grid->SetCurrentCell(3, 1);
  Type("Roof");
  ASSERT_TRUE(grid->IsEditing());
  // Calling the command directly moves no focus, so the open editor isn't closed by losing it. The
  // window itself has to store the cell before it leaves the page.
  wizard->WizardProc(cmd::kWizardNext);
  // The first two entries take 24 and 23 characters, so 50 characters reach three letters into
  // "Roof".
  EXPECT_EQ(answers.LumpExpense.substr(0, 50), "Wedding:::70:::20,000;;;Travel:::75:::10,000;;;Roo");
}

TEST_F(WizardWindowTest, EscapeAndTheCloseBoxRestoreTheAnswers) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "close box");
    // Reset before Open, because the window restores the answers as they were when it was made.
    answers = WizardAnswers();
    Open(false);
    GoTo(1);
    QTest::keyClicks(Focus(), "41");
    GoTo(8);
    QTest::mouseClick(Control<QRadioButton>(cmd::kWizardOption3), Qt::LeftButton);
    GoTo(9);
    wizard->Grid()->contextMenu()->actions().at(1)->trigger();
    // Makes sure the text, option and grid steps changed something; otherwise the check after
    // closing would pass without any restoring.
    ASSERT_NE(answers, WizardAnswers());
    if (escape) {
      QTest::keyClick(Next(), Qt::Key_Escape);
    } else {
      wizard->close();
    }
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_EQ(answers, WizardAnswers());
  }
}

}  // namespace
}  // namespace fundscape
