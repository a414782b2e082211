// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/help_feature.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <memory>

#include "../../ui/qt/rebuild_window_fixture.h"
#include "chart/qt/chart_widget.h"
#include "success/qt/success_dialog.h"
#include "ui/command_ids.h"
#include "ui/help_texts.h"
#include "ui/qt/input_box.h"
#include "wizard/qt/wizard_window.h"
#include "wizard/wizard_answers.h"

namespace fundscape::testing {
namespace {

// Sends F1 or the Help command to the real window and to dialogs opened over it, then checks which
// page the help viewer shows. The page tests read the viewer through Viewer(), which asks
// features.help anew on every call, because a viewer opened over a dialog is gone once that dialog
// is deleted. Shown() and Text() give an empty string while there is no viewer, so a comparison
// fails instead of following a null pointer.
class HelpWindowTest : public WindowFixture {
 protected:
  HelpViewer* Viewer() { return features.help->Viewer(); }
  std::string Shown() { return Viewer() != nullptr ? Viewer()->Page().toStdString() : std::string(); }
  std::string Text() { return Viewer() != nullptr ? Viewer()->browser()->toPlainText().toStdString() : std::string(); }
};

TEST_F(HelpWindowTest, F1OpensThePageOfTheControlInFocusOffline) {
  Combo(537)->setFocus(Qt::OtherFocusReason);
  // The key goes to the widget that really has the focus, which may be a child of the combo box,
  // so the page has to be found from there.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  ASSERT_NE(Viewer(), nullptr);
  EXPECT_TRUE(Viewer()->isVisible());
  EXPECT_EQ(Shown(), "basic-plan.html");
  EXPECT_NE(Text().find("Current Age is the age at which you plan to begin saving"), std::string::npos);
  // Nothing goes to a browser or a mail program.
  EXPECT_TRUE(dialogs.urls.empty());

  // The Help button opens the same help; its links stay inside it.
  window->graphic()->setFocus(Qt::OtherFocusReason);
  window->DlgProc(cmd::kHelp);
  EXPECT_EQ(Shown(), "chart.html");
  // Setting the source stands in for a click on a link. Page() keeps the part after the #, so the
  // section is compared as well as the file.
  Viewer()->browser()->setSource(QUrl(QStringLiteral("success-rate.html#interval")));
  EXPECT_EQ(Shown(), "success-rate.html#interval");
  EXPECT_NE(Text().find("31 of 33 windows lasted"), std::string::npos);
  EXPECT_TRUE(dialogs.urls.empty());
}

TEST_F(HelpWindowTest, EmailAuthorIsThereOnlyWithAnAddress) {
  // The visibility is compared with AuthorMailUrl() itself, so the test holds with and without an
  // address.
  EXPECT_EQ(window->menuAction(cmd::kEmailAuthor)->isVisible(), !AuthorMailUrl().empty());
}

// F1 in each of the program's own dialogs, shown modally as the program shows them.
TEST_F(HelpWindowTest, F1OpensTheHelpInEveryDialog) {
  WizardAnswers answers;
  ResetWizard(answers);
  struct Case {
    const char* name;
    std::function<QDialog*()> make;
    const char* page;
  };
  const Case cases[] = {
      {"success settings", [&] { return new SuccessDialog(state->settings.success, {}, window.get()); },
       "success-rate.html#settings"},
      {"input box", [&] { return new InputBox("Title:", "Basic Graph Title", "x", window.get()); }, "chart.html#titles"},
      {"wizard", [&] { return new WizardWindow(answers, true, window.get()); }, "wizards.html"},
      {"message box",
       [&] { return new QMessageBox(QMessageBox::Information, "About", "text", QMessageBox::Ok, window.get()); },
       "index.html"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QDialog> dialog(c.make());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << c.name;
    dialog->activateWindow();
    QApplication::processEvents();
    // keyClick() needs a widget, and a dialog may have none in focus; the key then goes to the
    // dialog itself.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : dialog.get();
    QTest::keyClick(target, Qt::Key_F1);
    ASSERT_NE(Viewer(), nullptr) << c.name;
    EXPECT_EQ(Shown(), c.page) << c.name;
    EXPECT_FALSE(Text().empty()) << c.name;
    // Over a modal dialog the help is the dialog's own window, so it takes input.
    EXPECT_EQ(Viewer()->parentWidget(), dialog.get()) << c.name;
    EXPECT_FALSE(Viewer()->isHidden()) << c.name;
    dialog->hide();
    // Deleting the dialog before its parent window takes it off the parent's list of children, so
    // it is not deleted a second time.
    dialog.reset();
    EXPECT_EQ(Viewer(), nullptr) << c.name;  // it went with its dialog
  }
  EXPECT_TRUE(dialogs.urls.empty());
}

}  // namespace
}  // namespace fundscape::testing
