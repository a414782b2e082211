// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include "rebuild_window_fixture.h"
#include <set>

#include "ui/command_ids.h"
#include "ui/help_texts.h"

namespace fundscape::testing {
namespace {

using BasicPanelWindowTest = WindowFixture;

TEST_F(BasicPanelWindowTest, TheEditPopupCarriesOutItsCommandsAndRecalculatesAfterChanges) {
  struct Case {
    const char* item;
    const char* shown;    // the savings box afterwards
    double savings;       // the record afterwards
    bool recalculates;
    const char* clipboard;  // afterwards; it held "1,500"
  };
  const Case cases[] = {
      {"Copy", "500", 500, false, "500"},
      {"Paste", "1,500", 1500, true, "1,500"},
      {"Cut", "", 0, true, "500"},
      {"Delete", "", 0, true, "1,500"},
  };
  for (const Case& c : cases) {
    dialogs.msgBoxAnswers = {mb::kIdNo};
    window->DlgProc(cmd::kNew);  // savings 500 again
    dialogs.msgBoxAnswers.clear();
    QApplication::clipboard()->setText(QStringLiteral("1,500"));
    QComboBox* box = Combo(panel::kPreSavings);
    box->setFocus();
    box->lineEdit()->selectAll();
    const int count = plan->RebuildCount();

    QLineEdit* edit = box->lineEdit();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &e);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << c.item;
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().remove(QLatin1Char('&')) == QLatin1String(c.item)) chosen = a;
    ASSERT_NE(chosen, nullptr) << c.item;
    // The offscreen platform loses the active window when a popup closes; a
    // desktop gives the focus back to the field, as done here by hand.
    menu->hide();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    box->setFocus(Qt::PopupFocusReason);
    edit->selectAll();
    const int before = plan->RebuildCount();
    chosen->trigger();
    QApplication::processEvents();

    EXPECT_EQ(Panel().Text(panel::kPreSavings), c.shown) << c.item;
    EXPECT_EQ(Value(state->B.PreSavings), c.savings) << c.item;
    EXPECT_EQ(plan->RebuildCount(), before + (c.recalculates ? 1 : 0)) << c.item;
    EXPECT_EQ(before, count) << c.item;  // opening the popup is not leaving the field
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.clipboard) << c.item;
  }
}

TEST_F(BasicPanelWindowTest, DestroyingTheWindowWithATypedValueReachesNothing) {
  Type(panel::kPreSavings, "800");  // the field still has the focus when the window goes
  window.reset();  // the sanitizer build traps a call into a half-destroyed window
  SUCCEED();
}

TEST_F(BasicPanelWindowTest, TheTipButtonsFollowShowTipsAndExplainTheirRow) {
  ASSERT_EQ(Value(state->settings.ShowTips), 1);
  EXPECT_TRUE(Panel().Control(509)->isVisible());
  window->DlgProc(cmd::kShowTips);
  for (int id = panel::kFirstTip; id <= panel::kLastTip; ++id) EXPECT_FALSE(Panel().Control(id)->isVisible()) << id;
  window->DlgProc(cmd::kShowTips);
  dialogs.messages.clear();
  QTest::mouseClick(Panel().Control(509), Qt::LeftButton);
  ASSERT_EQ(dialogs.messages.size(), 1u);  // the help text of the savings row
  EXPECT_FALSE(dialogs.messages[0].text.empty());
}

TEST_F(BasicPanelWindowTest, EveryTipOpensFromTheKeyboard) {
  QWidget* age = Combo(panel::kAgeNow);
  age->setFocus();
  ASSERT_TRUE(age->hasFocus());
  // The tip button sits before its row's first box in the tab order.
  QTest::keyClick(age, Qt::Key_Backtab, Qt::ShiftModifier);
  QWidget* tip = Panel().Control(506);
  ASSERT_EQ(QApplication::focusWidget(), tip);
  dialogs.messages.clear();
  QTest::keyClick(tip, Qt::Key_Space);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  HelpText help;
  ASSERT_TRUE(TipHelp(506, help));
  EXPECT_EQ(dialogs.messages[0].text, help.text);
  EXPECT_EQ(dialogs.messages[0].title, help.title);
  // Enter opens it too, instead of recalculating.
  const int rebuilds = plan->RebuildCount();
  QTest::keyClick(tip, Qt::Key_Return);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].title, help.title);
  EXPECT_EQ(plan->RebuildCount(), rebuilds);

  // Tab alone reaches all nine.
  std::set<int> reached;
  for (int press = 0; press < 60 && reached.size() < 9; ++press) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    for (int id = panel::kFirstTip; id <= panel::kLastTip; ++id)
      if (focused == Panel().Control(id)) reached.insert(id);
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  EXPECT_EQ(reached.size(), 9u);
}

}  // namespace
}  // namespace fundscape::testing
