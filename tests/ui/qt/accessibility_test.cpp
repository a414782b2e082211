// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds: read through Qt's accessible interfaces, as the
// accessibility bus does.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "rebuild_window_fixture.h"
#include "grid/qt/grid_widget.h"
#include "ui/command_ids.h"
#include "ui/qt/basic_panel.h"
#include "ui/help_texts.h"
#include "ui/qt/splitter_bar.h"
#include "ui/qt/toolbar_button.h"

namespace fundscape::testing {
namespace {

// Accessible fetches the interface Qt keeps for an object, and the tests use it to compare names,
// descriptions, states, relations and actions with the real window. WindowFixture supplies the
// window, its settings and the recorded dialogs, so an action started through accessibility is
// judged by what it leaves there. Qt owns the interfaces, so nothing here deletes them. Objects
// that come and go, such as menus, are looked up again after each change.
QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

using Accessibility = WindowFixture;

TEST_F(Accessibility, TheWindowIsAWindowWithItsTitle) {
  QAccessibleInterface* a = Accessible(window.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Window);
  EXPECT_EQ(a->text(QAccessible::Name), window->windowTitle());
}

// "Show Graph Only" puts the data below the window: a screen reader must not
// be told that its boxes are on screen.
TEST_F(Accessibility, TheHiddenDataIsNotReportedAsShowing) {
  QWidget* box = Combo(panel::kPreSavings);
  // The box has to be visible at the start, or finding it hidden later would prove nothing about
  // the command.
  ASSERT_TRUE(box->isVisible());
  // The command toggles, so the same call hides the data in the first round and brings it back in
  // the second; the order true, false depends on starting with the data shown.
  for (const bool graphOnly : {true, false}) {
    SCOPED_TRACE(graphOnly ? "graph only" : "data shown again");
    window->DlgProc(cmd::kGraphOnly);
    // Lets pending layout and visibility events run before the states are read.
    QApplication::processEvents();
    ASSERT_EQ(state->settings.HideBottomHalf, graphOnly ? 1 : 0);
    EXPECT_EQ(box->isVisible(), !graphOnly);
    EXPECT_EQ(Accessible(box)->state().invisible, graphOnly);
    EXPECT_EQ(Accessible(window->tabControl())->state().invisible, graphOnly);
    EXPECT_EQ(window->splitter()->isVisible(), !graphOnly);
  }
}

TEST_F(Accessibility, TheStatusTextIsWhatIsRead) {
  window->SetStatus("  File saved");
  auto* label = window->statusBar()->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  // The two leading blanks belong to the status text and stay in the accessible name.
  EXPECT_EQ(Accessible(label)->text(QAccessible::Name), QStringLiteral("  File saved"));
}

TEST_F(Accessibility, EveryBoxIsLabelledAndEveryTipNamedAfterItsField) {
  const struct {
    int box;
    const char* label;
  } labelled[] = {{panel::kAgeNow, "Current/Retirement Age:"}, {panel::kCurrentNW, "Current Net Worth:"},
                  {panel::kPreSavings, "Monthly Savings:"},     {panel::kPreInterest, "Interest/Inflation:"},
                  {panel::kRetIncome, "Monthly Income:"},       {panel::kRetExpenses, "Monthly Expenses:"},
                  {panel::kRetInterest, "Interest:"},           {panel::kRetInflation, "Inflation:"}};
  for (const auto& c : labelled) {
    SCOPED_TRACE(c.label);
    // relations gives pairs of an interface and a relation type, so first().first is the label
    // that names the box. Exactly one is required, as a second label would leave it unclear which
    // name applies.
    const auto relations = Accessible(Combo(c.box))->relations(QAccessible::Label);
    ASSERT_EQ(relations.size(), 1);
    EXPECT_EQ(relations.first().first->text(QAccessible::Name), QString::fromLatin1(c.label));
  }
  // The second box of a label says which part it is.
  EXPECT_EQ(Accessible(Combo(panel::kRetAge))->text(QAccessible::Description), QStringLiteral("Retirement age"));

  QStringList names;
  for (int id = panel::kFirstTip; id <= panel::kLastTip; ++id) {
    names << Accessible(Panel().Control(id))->text(QAccessible::Name);
  }
  EXPECT_EQ(names.size(), 9);
  // removeDuplicates returns how many entries it took out, so 0 means that the nine names all
  // differ.
  EXPECT_EQ(names.removeDuplicates(), 0);
  EXPECT_EQ(Accessible(Panel().Control(panel::kTipCurrentNW))->text(QAccessible::Name),
            QStringLiteral("Tip: Current Net Worth"));
}

TEST_F(Accessibility, ToolbarButtonsRunTheirCommandsThroughTheirAction) {
  // The order matters, because each command acts on the window as the one before left it: kAdv
  // leaves the Basic plan so that kStd has something to switch back, and kAll changes the graph
  // content from 3 to 2. The lambdas capture by reference and run after the press, so they see the
  // new settings.
  struct Case {
    int id;
    std::function<bool()> done;
  } const cases[] = {
      {cmd::kAdv, [&] { return state->settings.BasicCalc == 0 && window->SelectedTab() == 2; }},
      {cmd::kStd, [&] { return state->settings.BasicCalc == 1 && window->SelectedTab() == 1; }},
      {cmd::kPreRet, [&] { return state->settings.GraphContent == 1; }},
      {cmd::kRet, [&] { return state->settings.GraphContent == 3; }},
      {cmd::kAll, [&] { return state->settings.GraphContent == 2; }},
      {cmd::kDetails, [&] { return state->settings.HideDetails == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ToolbarButton* b = window->button(c.id);
    ASSERT_NE(b, nullptr);
    QAccessibleActionInterface* action = Accessible(b)->actionInterface();
    ASSERT_NE(action, nullptr);
    // Checked before it is used, so that a failure tells a missing press action from one that did
    // nothing.
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(c.done());
    // The button shows the state the command left.
    EXPECT_EQ(Accessible(b)->state().checked, b->defaultAction()->isChecked());
  }
  // kDetails ran last and left HideDetails at 0, so its button must be checked now. The comparison
  // in the loop would also pass if button and action were both wrongly unchecked.
  EXPECT_TRUE(Accessible(window->button(cmd::kDetails))->state().checked);
}

TEST_F(Accessibility, DropDownItemsCanBeReadAndChosen) {
  QAccessibleInterface* help = Accessible(window->button(cmd::kHelp));
  // The drop-down menu is the button's one accessible child, and its items are the children of
  // that menu.
  ASSERT_EQ(help->childCount(), 1);
  QAccessibleInterface* menu = help->child(0);
  ASSERT_NE(menu, nullptr);
  QStringList items;
  QAccessibleInterface* about = nullptr;
  for (int i = 0; i < menu->childCount(); ++i) {
    QAccessibleInterface* item = menu->child(i);
    items << item->text(QAccessible::Name);
    // Keeps the About item while the names are collected, so that it can be pressed afterwards.
    if (item->text(QAccessible::Name) == QStringLiteral("About")) about = item;
  }
  EXPECT_TRUE(items.contains(QStringLiteral("Online Update"))) << items.join(QLatin1Char('|')).toStdString();
  // "Email Author" only when the build names an address.
  EXPECT_EQ(items.contains(QStringLiteral("Email Author")), !AuthorMailUrl().empty());
  ASSERT_NE(about, nullptr);
  about->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // Needed before back(), which may not be called on an empty container.
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().title, AboutText().title);
}

TEST_F(Accessibility, OpenContextMenusAreInTheTree) {
  // Builds the list anew on each call, because the window's accessible children change as menus
  // open and close.
  const auto childrenOfWindow = [this] {
    QList<QObject*> out;
    QAccessibleInterface* w = Accessible(window.get());
    for (int i = 0; i < w->childCount(); ++i)
      if (QAccessibleInterface* c = w->child(i)) out << c->object();
    return out;
  };
  struct Case {
    const char* name;
    QMenu* menu;
    // An empty item asks only that the menu has children at all; otherwise an entry with this name
    // must be among them.
    QString item;
  };
  const Case cases[] = {
      {"grid", features.grid->contextMenu(), QString()},
      {"Basic box", Panel().OwnEditPopup(), QStringLiteral("Copy")},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.menu, nullptr) << c.name;
    EXPECT_FALSE(childrenOfWindow().contains(c.menu)) << c.name;  // closed: not there
    // popup returns at once, where exec would wait for the menu to close, so the checks below run
    // while it is open.
    c.menu->popup(window->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.menu)) << c.name;
    const QList<QObject*> children = childrenOfWindow();
    EXPECT_TRUE(children.contains(c.menu)) << c.name;
    QAccessibleInterface* w = Accessible(window.get());
    QAccessibleInterface* menu = Accessible(c.menu);
    // The index the window reports for the menu must match the place where it was found, so that
    // going down by child and back up by index agree.
    EXPECT_EQ(w->indexOfChild(menu), static_cast<int>(children.indexOf(c.menu))) << c.name;
    EXPECT_GT(menu->childCount(), 0) << c.name;
    if (!c.item.isEmpty()) {
      QStringList items;
      for (int i = 0; i < menu->childCount(); ++i) items << menu->child(i)->text(QAccessible::Name);
      EXPECT_TRUE(items.contains(c.item)) << items.join(QLatin1Char('|')).toStdString();
    }
    // Hiding must take the menu out of the tree again; otherwise a screen reader would still find
    // a menu that is no longer open.
    c.menu->hide();
    EXPECT_FALSE(childrenOfWindow().contains(c.menu)) << c.name;
  }
}

// Both plans have a results table, and the plan's name in the accessible name is what tells them
// apart.
TEST_F(Accessibility, ResultsTablesHaveNames) {
  EXPECT_EQ(Accessible(window->control(cmd::kBasicResults))->text(QAccessible::Name),
            QStringLiteral("Basic Plan results"));
  EXPECT_EQ(Accessible(window->control(cmd::kAdvResults))->text(QAccessible::Name),
            QStringLiteral("Advanced Plan results"));
}

}  // namespace
}  // namespace fundscape::testing
