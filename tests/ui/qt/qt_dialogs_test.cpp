// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt dialogs behind the dialogs interface: placement, shape and answers.
#include "ui/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "../../app/plan_fixture.h"
#include "app/plan_files.h"
#include "app/recovery_file.h"
#include "chart/qt/print_target.h"
#include "storage/settings_vars.h"
#include "ui/help_texts.h"
#include "ui/qt/input_box.h"
#include "modal_wait.h"

namespace fundscape {
namespace {

// These tests call the blocking methods of QtDialogs and answer the windows they open. A test
// first arms WhenModal with a lambda, then makes the call; the lambda runs inside the dialog's
// event loop, copies what it needs into the test's local variables and presses a button, which
// lets the call return. The expectations follow the call, since the window may be gone by then.
// Arming must come first, or the call would wait for a user. Two tests need no answer and inspect
// the result of BuildMessageBox directly. ButtonWithText finds a button by its caption without the
// "&" of the shortcut, and gives null when there is none.
QAbstractButton* ButtonWithText(QWidget* box, const QString& text) {
  for (auto* b : box->findChildren<QAbstractButton*>()) {
    // text() returns a copy, so removing the "&" leaves the button's own caption alone.
    if (b->text().remove(QLatin1Char('&')) == text) return b;
  }
  return nullptr;
}

// Types a name as the user does; selectFile() is undone when the folder's
// listing arrives later.
void TypeFileName(QFileDialog* dialog, const QString& name) {
  // The object name Qt gives the name field in its own file dialog; a native dialog of the
  // platform would have no such child.
  auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
}

// Gives each test a main window at a known place. `host` is declared before `dialogs`, so it is
// destroyed after it and the pointer passed to setMainWindow stays valid for as long as `dialogs`
// lives.
class QtDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.resize(400, 300);
    // The positions expected below are computed from this point, so moving the window means
    // changing them too.
    host.move(300, 150);
    host.show();
    // The window system may place the window late; wait until it is on screen before a dialog is
    // placed by it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    dialogs.setMainWindow(&host);
  }

  QWidget host;
  QtDialogs dialogs;
};

TEST_F(QtDialogsTest, MessageBoxOpensBesideTheMainWindow) {
  QPoint where;
  QString title, text;
  // The starting values differ from the expected ones, so the test fails if the lambda never fills
  // them in.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::WindowModality modality = Qt::NonModal;
  Qt::TextFormat format = Qt::AutoText;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    where = box->pos();
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    modality = box->windowModality();
    format = box->textFormat();
    // Comes last, because the click ends the blocking call; everything must have been read from
    // the box before.
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(dialogs.MsgBoxX("Some help\r\n\r\nmore", 0x2040, "Retirement Interest"), 1);
  EXPECT_EQ(format, Qt::PlainText);
  // 100 to the right of and below the main window: 300 + 100 and 150 + 100.
  EXPECT_EQ(where, QPoint(400, 250));
  EXPECT_EQ(title, QStringLiteral("Retirement Interest"));
  EXPECT_EQ(text, QStringLiteral("Some help\r\n\r\nmore"));
  EXPECT_EQ(icon, QMessageBox::Information);
  EXPECT_EQ(modality, Qt::ApplicationModal);
}

TEST_F(QtDialogsTest, MessageBoxFollowsTheMainWindow) {
  // Moved after setMainWindow, so the place must be worked out when the box opens: 40 + 100 and 60
  // + 100.
  host.move(40, 60);
  QPoint where;
  WhenModal([&](QWidget* w) {
    where = w->pos();
    qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
  });
  dialogs.MsgBoxX("x", 0, "t");
  EXPECT_EQ(where, QPoint(140, 160));
}

TEST_F(QtDialogsTest, SystemBoxLinesUpPaddedFieldsAndIsNotPlacedAtTheMainWindow) {
  QPoint where;
  // Unequal at the start, so the comparison fails if the label was never measured.
  int lineWidths[2] = {0, 1};
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    where = box->pos();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    // Both lines have 15 characters, padded with spaces into columns of five. They come out
    // equally wide only in a font that gives spaces, dots and digits the same width.
    lineWidths[0] = label->fontMetrics().horizontalAdvance(QStringLiteral("4.0  3.0  0.05 "));
    lineWidths[1] = label->fontMetrics().horizontalAdvance(QStringLiteral("1000 0.85 0.15 "));
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(dialogs.SystemMsgBox("4.0  3.0  0.05 \r\n1000 0.85 0.15 ", 0x2040, "Risk Settings"), 1);
  EXPECT_EQ(lineWidths[0], lineWidths[1]);
  EXPECT_NE(where, dialogs.SBProc());
}

TEST_F(QtDialogsTest, MessageBoxAtAPointOpensThere) {
  QPoint where;
  int result = 0;
  WhenModal([&](QWidget* w) {
    where = w->pos();
    qobject_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click();
  });
  // 8225 is 0x2021. Its last digit, 1, gives OK and Cancel as in the table of the next test, so
  // there is a Cancel button to press. The point is used as given, without the offset from the
  // main window.
  result = dialogs.MsgBoxAt("x", 8225, "Online Update", 450, 320);
  EXPECT_EQ(where, QPoint(450, 320));
  EXPECT_EQ(result, mb::kIdCancel);
}

TEST_F(QtDialogsTest, MessageBoxButtonsAndResults) {
  // The last hex digit of the style selects the buttons: 0 is OK, 1 OK and Cancel, 2 Abort, Retry
  // and Ignore, 3 Yes, No and Cancel, 4 Yes and No, 5 Retry and Cancel. Escape and the close box
  // give 2 even where no Cancel button is shown, but a box with OK alone gives 1.
  struct Case {
    int style;
    QStringList buttons;
    const char* press;  // a button text, or "Esc"
    int result;
  } const cases[] = {
      {0x2023, {"Yes", "No", "Cancel"}, "Yes", 6},
      {0x2023, {"Yes", "No", "Cancel"}, "No", 7},
      {0x2023, {"Yes", "No", "Cancel"}, "Cancel", 2},
      {0x2023, {"Yes", "No", "Cancel"}, "Esc", 2},
      {0x2040, {"OK"}, "Esc", 1},
      {0x0001, {"OK", "Cancel"}, "Cancel", 2},
      {0x0004, {"Yes", "No"}, "No", 7},
      {0x0004, {"Yes", "No"}, "Esc", 2},    // unanswered, never No
      {0x2024, {"Yes", "No"}, "Close", 2},  // the close box too
      {0x0001, {"OK", "Cancel"}, "Close", 2},
      {0x0005, {"Retry", "Cancel"}, "Retry", 4},
      {0x0002, {"Abort", "Retry", "Ignore"}, "Ignore", 5},
  };
  for (const Case& c : cases) {
    QStringList shown;
    WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      for (QAbstractButton* b : box->buttons()) shown << b->text().remove(QLatin1Char('&'));
      if (QString::fromLatin1(c.press) == QLatin1String("Esc")) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (QString::fromLatin1(c.press) == QLatin1String("Close")) {
        box->close();
      } else {
        ButtonWithText(box, QString::fromLatin1(c.press))->click();
      }
    });
    EXPECT_EQ(dialogs.MsgBoxX("question", c.style, "Save Changes"), c.result) << c.style << " " << c.press;
    // Both lists are sorted because the order of the buttons depends on the platform's style.
    shown.sort();
    QStringList expected = c.buttons;
    expected.sort();
    EXPECT_EQ(shown, expected) << c.style;
  }
}

// An answer it must not take as No: Escape and the close box leave the
// recovered plan for the next start; only the No button removes it.
TEST_F(QtDialogsTest, TheRecoveryQuestionDismissedKeepsThePlan) {
  testing::TempFolder dir;
  AppPaths paths;
  paths.settingsFile = dir / "fundscape.ini";
  paths.plansDir = dir / "plans";
  paths.filesDir = dir / "files";
  paths.sessionFile = paths.filesDir / "session.pln";
  std::filesystem::create_directories(paths.filesDir);
  testing::FakeWindow window;
  {
    // The session that ends without its user. The block destroys this state before a new one is
    // offered the recovery.
    AppState ended;
    NewCFN(ended, window);
    ended.CFN = (dir / "plans" / "mine.pln").string();
    // Gives the plan a change that is not saved, so there is something to recover.
    ended.grid->PutCell(1, 2, "45");
    ASSERT_TRUE(EndWithoutUser(ended, window, paths, 1));
  }
  // The cases below count on exactly one entry to ask about.
  ASSERT_EQ(RecoveryEntries(paths).size(), 1u);
  struct Case {
    const char* what;
    std::function<void(QMessageBox*)> act;
    bool kept;
  };
  // The order matters: all cases share the one entry, and "No" removes it, so it has to come last.
  // A case added after it would find nothing to ask about.
  const Case cases[] = {
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, true},
      {"the close box", [](QMessageBox* box) { box->close(); }, true},
      {"No", [](QMessageBox* box) { ButtonWithText(box, QStringLiteral("No"))->click(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool asked = false;
    WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      // Makes sure the box answered is the recovery question and not some other message.
      asked = box->text().toStdString() == kRecoveryQuestion;
      c.act(box);
    });
    AppState next;
    NewCFN(next, window);
    // False in all three cases, as no plan was taken over; the name stays kUntitled. Whether the
    // entry survives is what tells a dismissal from a No.
    EXPECT_FALSE(OfferRecovery(next, window, dialogs, paths));
    EXPECT_TRUE(asked);
    EXPECT_EQ(next.CFN, kUntitled);
    EXPECT_EQ(RecoveryEntries(paths).size(), c.kept ? 1u : 0u);
  }
}

// Abort/Retry/Ignore insists on an answer: Escape and the close box leave it open.
TEST_F(QtDialogsTest, ABoxWithoutADismissalStaysOpen) {
  bool stillOpen = false;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    QTest::keyClick(box, Qt::Key_Escape);
    box->close();
    // Lets a pending close take effect, so isVisible() cannot report a box that is about to
    // vanish.
    QApplication::processEvents();
    stillOpen = box->isVisible();
    // A real answer is still needed, or MsgBoxX would not return.
    ButtonWithText(box, QStringLiteral("Ignore"))->click();
  });
  EXPECT_EQ(dialogs.MsgBoxX("x", 0x0002, "t"), mb::kIdIgnore);
  EXPECT_TRUE(stillOpen);
}

TEST_F(QtDialogsTest, MessageBoxIconsFromTheStyle) {
  struct Case {
    int style;
    QMessageBox::Icon icon;
  } const cases[] = {{0x10, QMessageBox::Critical},
                     {0x20, QMessageBox::Question},
                     {0x30, QMessageBox::Warning},
                     {0x40, QMessageBox::Information},
                     {0x00, QMessageBox::NoIcon}};
  for (const Case& c : cases) {
    std::vector<std::pair<QAbstractButton*, int>> results;
    // The box is only built, never shown, so no WhenModal is needed. The caller owns it, hence the
    // unique_ptr; `results` receives the buttons with their answers and is not looked at here.
    std::unique_ptr<QMessageBox> box(QtDialogs::BuildMessageBox("t", c.style, "x", results));
    EXPECT_EQ(box->icon(), c.icon) << c.style;
  }
}

TEST_F(QtDialogsTest, MessageBoxKeepsShortLinesWholeAndWrapsParagraphs) {
  std::vector<std::pair<QAbstractButton*, int>> results;
  std::unique_ptr<QMessageBox> about(QtDialogs::BuildMessageBox(AboutText().text, 0x2040, "About", results));
  about->show();
  // The label has its final width only after the window is laid out and shown, and the widths
  // below are compared with it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
  auto* label = about->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  const QFontMetrics metrics(label->font());
  for (QString line : QString::fromStdString(AboutText().text).split(QLatin1Char('\n'))) {
    line.chop(1);  // the carriage return
    // A line wider than the label would be broken in two.
    EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
  }

  HelpText tip;
  ASSERT_TRUE(TipHelp(508, tip));
  std::unique_ptr<QMessageBox> help(QtDialogs::BuildMessageBox(tip.text, 0x2040, tip.title, results));
  help->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help.get()));
  auto* helpLabel = help->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(helpLabel, nullptr);
  // An upper limit on the width: 90 times the letter n in the font of the first box. Without
  // wrapping, a long paragraph would stretch the label beyond it.
  EXPECT_LE(helpLabel->width(), metrics.horizontalAdvance(QString(90, QLatin1Char('n'))));  // paragraphs still wrap
}

TEST_F(QtDialogsTest, InputBoxShape) {
  QRect frame, edit, ok, cancel, prompt;
  QString selected, title;
  bool editFocused = false;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<InputBox*>(w);
    ASSERT_NE(box, nullptr);
    // frameGeometry() includes the window's border, geometry() of the children does not and counts
    // from the inside of the box.
    frame = box->frameGeometry();
    edit = box->edit()->geometry();
    ok = box->okButton()->geometry();
    cancel = box->cancelButton()->geometry();
    prompt = box->prompt()->geometry();
    selected = box->edit()->selectedText();
    editFocused = box->edit()->hasFocus();
    title = box->windowTitle();
    // The default text is selected when the box opens, so typing replaces it. Without the
    // selection the answer would contain both texts.
    QTest::keyClicks(box->edit(), QStringLiteral("Retire at 60"));
    box->okButton()->click();
  });
  EXPECT_EQ(dialogs.InputBox("", "Basic Graph Title", "Basic Financial Plan", 400, 250), "Retire at 60");
  EXPECT_EQ(frame, QRect(400, 250, 200, 100));
  EXPECT_EQ(edit, QRect(10, 10, 175, 30));
  EXPECT_EQ(ok.topLeft(), QPoint(20, 40));
  EXPECT_EQ(ok.width(), 60);
  EXPECT_EQ(cancel.topLeft(), QPoint(110, 40));
  EXPECT_EQ(cancel.width(), 60);
  // The frame is 200 wide, so a prompt starting at 200 or more lies beyond its right edge.
  EXPECT_GE(prompt.left(), frame.width());  // outside the box: not seen
  EXPECT_EQ(selected, QStringLiteral("Basic Financial Plan"));
  EXPECT_TRUE(editFocused);
  EXPECT_EQ(title, QStringLiteral("Basic Graph Title"));
}

TEST_F(QtDialogsTest, InputBoxAnswers) {
  WhenModal([](QWidget* w) { qobject_cast<InputBox*>(w)->cancelButton()->click(); });
  // Cancel gives an empty string, not the default text.
  EXPECT_EQ(dialogs.InputBox("", "t", "keep me", 0, 0), "");

  WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(dialogs.InputBox("", "t", "keep me", 0, 0), "");

  WhenModal([](QWidget* w) {
    auto* box = qobject_cast<InputBox*>(w);
    box->edit()->clear();
    QTest::keyClick(box->edit(), Qt::Key_Return);  // OK with an empty field
  });
  // The same answer as Cancel, so a caller cannot tell an emptied field from a cancelled box.
  EXPECT_EQ(dialogs.InputBox("", "t", "keep me", 0, 0), "");

  WhenModal([](QWidget* w) {
    auto* box = qobject_cast<InputBox*>(w);
    box->edit()->clear();
    QTest::keyClicks(box->edit(), QString(300, QLatin1Char('y')));
    box->okButton()->click();
  });
  // 300 characters were typed and 255 are kept.
  EXPECT_EQ(dialogs.InputBox("", "t", "", 0, 0), std::string(255, 'y'));
}

TEST_F(QtDialogsTest, ColourDialogCancelGivesTheStartingColour) {
  std::array<int32_t, 16> custom{};
  // Slot 3 checks the way into the dialog, slot 5 below the way back out.
  custom[3] = RGB(10, 20, 30);
  QPoint where;
  QColor shownCustom, shownCurrent;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    where = dialog->pos();
    shownCustom = QColorDialog::customColor(3);
    shownCurrent = dialog->currentColor();
    // A new choice that the cancel must drop; otherwise the call would return it instead of the
    // starting colour.
    dialog->setCurrentColor(QColor(1, 2, 3));
    QColorDialog::setCustomColor(5, QColor(7, 8, 9));  // the user defines a custom colour, then cancels
    dialog->reject();
  });
  EXPECT_EQ(dialogs.SelectColor(RGB(205, 92, 92), custom), RGB(205, 92, 92));
  // Twice the offset of a message box: 300 + 200 and 150 + 200.
  EXPECT_EQ(where, QPoint(500, 350));
  EXPECT_EQ(shownCustom, QColor(10, 20, 30));
  EXPECT_EQ(shownCurrent, QColor(205, 92, 92));
  EXPECT_EQ(custom[3], RGB(10, 20, 30));
  // The custom colours are copied back on Cancel too, unlike the chosen colour.
  EXPECT_EQ(custom[5], RGB(7, 8, 9));  // kept for the settings file
}

TEST_F(QtDialogsTest, ColourDialogChoice) {
  std::array<int32_t, 16> custom{};
  WhenModal([](QWidget* w) {
    auto* dialog = qobject_cast<QColorDialog*>(w);
    dialog->setCurrentColor(QColor(1, 2, 3));
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(dialogs.SelectColor(RGB(255, 255, 255), custom), RGB(1, 2, 3));
}

TEST_F(QtDialogsTest, PrintDialogOffersPrintingToAFileButNoRanges) {
  // Each starts as the opposite of what is expected, so an unread option fails the test.
  bool toFile = false, ranges = true, selection = true;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QPrintDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    toFile = dialog->testOption(QAbstractPrintDialog::PrintToFile);
    ranges = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
    selection = dialog->testOption(QAbstractPrintDialog::PrintSelection);
    dialog->reject();
  });
  PrintTarget target;
  EXPECT_FALSE(dialogs.PrintChoice(target));
  EXPECT_TRUE(toFile);  // the only way to a PDF without a printer
  EXPECT_FALSE(ranges);
  EXPECT_FALSE(selection);
}

TEST_F(QtDialogsTest, SaveDialogReturnsToTheDialogWhenReplacingIsRefused) {
  QTemporaryDir dir;
  const std::filesystem::path folder = dir.path().toStdString();
  WhenModal([](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // Typed without an ending; the path returned has ".pln" added.
    TypeFileName(dialog, QStringLiteral("retire"));
    // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
    // through the base class still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(dialogs.SaveFileName(folder), folder / "retire.pln");

  // The unnamed stream is closed at the end of this statement, so the file exists before the
  // dialog opens.
  std::ofstream(folder / "retire.pln") << "old";
  bool asked = false;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    TypeFileName(dialog, QStringLiteral("retire"));
    // The question comes next; "No" returns to the file dialog, which is then cancelled.
    WhenModal(
        [&](QWidget* question) {
          asked = true;
          QAbstractButton* no = ButtonWithText(question, QStringLiteral("No"));
          ASSERT_NE(no, nullptr);
          no->click();
          // Waits for the file dialog to be active again, so `w` is not passed as the window to
          // skip this time.
          WhenModal([](QWidget* again) {
            auto* reopened = qobject_cast<QFileDialog*>(again);
            ASSERT_NE(reopened, nullptr);
            reopened->reject();
          });
        },
        5000, w);
    // Runs after the inner wait is armed, since it brings up the question. The file dialog is
    // still the active window then; passing `w` as `previous` keeps the inner wait from taking it
    // for the question.
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(dialogs.SaveFileName(folder), std::nullopt);
  // A cancelled dialog also gives nullopt, so this proves that the question was really shown.
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace fundscape
