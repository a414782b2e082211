// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "ui/qt/basic_panel.h"
#include "ui/basic_panel_lists.h"

namespace fundscape {
namespace {

// A shown, active page holding the panel and one field outside it to tab to.
class PanelFixture : public ::testing::Test {
 protected:
  // The page must be active before focus is set, because the key helpers send to the application's
  // focus widget and there is none without an active window. The spies are attached last, so
  // nothing that happens while the panel is built or focused is counted.
  void SetUp() override {
    page = std::make_unique<QWidget>();
    page->resize(800, 300);
    panel = new BasicPanel(page.get());
    outside = new QLineEdit(page.get());
    outside->setGeometry(10, 250, 100, 25);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    outside->setFocus();
    rebuilds = std::make_unique<QSignalSpy>(panel, &BasicPanel::rebuildRequested);
    recalcs = std::make_unique<QSignalSpy>(panel, &BasicPanel::recalcRequested);
  }

  // The text field inside the combo box, where typed text ends up and where the wheel events are
  // sent.
  QLineEdit* Edit(int id) { return panel->Combo(id)->lineEdit(); }

  // Keys go where the application sends them: to the focused box.
  void Type(int id, const QString& text) {
    panel->Combo(id)->setFocus(Qt::OtherFocusReason);
    // Selects the old text first, so that what is typed replaces it.
    Edit(id)->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }

  // Builds the event by hand to allow any angle. 120 is one notch of an ordinary mouse wheel, a
  // positive delta turns it forward, and smaller values imitate a touchpad.
  void Wheel(int id, int delta) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Edit(id), &e);
  }

  // Owns panel and outside as their Qt parent, which is why those two are plain pointers. The
  // spies are declared later and so are destroyed before the panel they watch.
  std::unique_ptr<QWidget> page;
  BasicPanel* panel = nullptr;
  QLineEdit* outside = nullptr;
  // Counts the requests made by leaving a field or pressing Enter; recalcs counts those made by
  // picking an item, turning the wheel or clicking the check box.
  std::unique_ptr<QSignalSpy> rebuilds;
  std::unique_ptr<QSignalSpy> recalcs;
};

TEST_F(PanelFixture, ControlsStandAtTheirPlacesWithTheirTexts) {
  struct Case {
    int id;
    QRect rect;
    const char* text;
  };
  const Case cases[] = {
      {519, {40, 20, 150, 25}, "Pre-Retirement:"},
      {520, {40, 40, 150, 25}, "Current/Retirement Age:"},
      {521, {40, 70, 130, 25}, "Current Net Worth:"},
      {522, {40, 100, 150, 25}, "Monthly Savings:"},
      {528, {40, 130, 140, 25}, "Interest/Inflation:"},
      {531, {40, 160, 150, 25}, "Fixed Retirement NW:"},
      {523, {380, 20, 300, 25}, "Retirement:            Now         Then"},
      {524, {380, 40, 130, 25}, "Monthly Income:"},
      {525, {380, 70, 140, 25}, "Monthly Expenses:"},
      {526, {380, 100, 70, 60}, "Interest:"},
      {527, {380, 130, 70, 60}, "Inflation:"},
      {533, {570, 40, 65, 25}, ""},
      {532, {570, 70, 65, 25}, ""},
  };
  for (const Case& c : cases) {
    QWidget* w = panel->Control(c.id);
    ASSERT_NE(w, nullptr) << c.id;
    EXPECT_EQ(w->geometry(), c.rect) << c.id;
    QString text;
    // Each cast gives null for a control of another type, so only the fitting branch sets the
    // text. A line edit among these controls must also be read-only.
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    if (auto* b = qobject_cast<QCheckBox*>(w)) text = b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      text = e->text();
      EXPECT_TRUE(e->isReadOnly()) << c.id;
    }
    EXPECT_EQ(text.toStdString(), c.text) << c.id;
  }
  // The headings of the two halves are bold, and an ordinary field label is checked as the
  // contrast.
  EXPECT_TRUE(panel->Control(519)->font().bold());
  EXPECT_TRUE(panel->Control(523)->font().bold());
  EXPECT_FALSE(panel->Control(520)->font().bold());

  // The buttons stand in two columns, at x 15 for pre-retirement and x 355 for retirement. The ids
  // do not follow the rows throughout: 509 stands above 508.
  const std::map<int, QPoint> tips = {{506, {15, 40}},  {507, {15, 70}},  {509, {15, 100}},
                                      {508, {15, 130}}, {510, {15, 160}}, {511, {355, 40}},
                                      {512, {355, 70}}, {513, {355, 100}}, {514, {355, 130}}};
  for (const auto& [id, at] : tips) {
    auto* b = qobject_cast<QPushButton*>(panel->Control(id));
    ASSERT_NE(b, nullptr) << id;
    EXPECT_EQ(b->geometry(), QRect(at, QSize(20, 20))) << id;
  }
}

TEST_F(PanelFixture, CombosCarryTheirListsAtTheirPlaces) {
  // count, first and last pin each list without spelling it out, and a few items in the middle are
  // checked after the loop. The height of the box is not compared.
  struct Case {
    int id;
    int x, y, w;
    int count;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {534, 190, 40, 65, 58, " 18", " 75"},      {535, 265, 40, 65, 51, " 40", " 90"},
      {536, 190, 70, 140, 21, "0", "4,000,000"}, {537, 190, 100, 100, 18, "100", "5000"},
      {538, 190, 130, 65, 29, "0", "15.0"},      {539, 265, 130, 65, 21, "0", "15.0"},
      {540, 190, 160, 140, 27, "0", "5,000,000"}, {541, 495, 40, 70, 25, "0", "10,000"},
      {542, 495, 70, 70, 21, "0", "15,000"},     {543, 495, 100, 70, 29, "0", "15.0"},
      {544, 495, 130, 65, 21, "0", "15.0"},
  };
  for (const Case& c : cases) {
    QComboBox* box = panel->Combo(c.id);
    ASSERT_NE(box, nullptr) << c.id;
    EXPECT_EQ(box->geometry().topLeft(), QPoint(c.x, c.y)) << c.id;
    EXPECT_EQ(box->width(), c.w) << c.id;
    EXPECT_TRUE(box->isEditable()) << c.id;
    // An editable combo box completes typed text and adds it to its list on Enter unless told
    // otherwise. Without these two settings a typed "1" could turn into a longer item, or stay
    // behind as a new one.
    EXPECT_EQ(box->completer(), nullptr) << c.id;
    EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert) << c.id;
    // Must hold before the last item is read at count - 1.
    ASSERT_EQ(box->count(), c.count) << c.id;
    EXPECT_EQ(box->itemText(0).toStdString(), c.first) << c.id;
    EXPECT_EQ(box->itemText(c.count - 1).toStdString(), c.last) << c.id;
  }
  // Savings have no thousands separators; the age items are blank-led.
  EXPECT_EQ(panel->Combo(537)->itemText(9).toStdString(), "1000");
  // The ages rise by one from 18, so index 15 is 18 + 15 = 33.
  EXPECT_EQ(panel->Combo(534)->itemText(15).toStdString(), " 33");
  EXPECT_EQ(panel->Combo(538)->itemText(2).toStdString(), "0.25");
  EXPECT_EQ(panel->Combo(540)->itemText(14).toStdString(), "600,000");
}

TEST_F(PanelFixture, TypedTextIsNeitherCompletedNorInserted) {
  Type(536, "1");
  EXPECT_EQ(panel->Text(536), "1");
  // Return finishes the entry: it asks for one rebuild and no recalculation, and the list keeps
  // its 21 items.
  Key(Qt::Key_Return);
  EXPECT_EQ(panel->Text(536), "1");
  EXPECT_EQ(panel->Combo(536)->count(), 21);
  EXPECT_EQ(rebuilds->count(), 1);
  EXPECT_EQ(recalcs->count(), 0);
}

// A half-typed number must not reach the calculation, so both counters stay at 0 until the field
// is left or Enter is pressed.
TEST_F(PanelFixture, TypingAloneDoesNotRecalculate) {
  Type(541, "1234");
  EXPECT_EQ(rebuilds->count(), 0);
  EXPECT_EQ(recalcs->count(), 0);
}

TEST_F(PanelFixture, LeavingAFieldRebuildsOnceEvenWhenTheTextIsAnItem) {
  // Every one of the eleven fields behaves alike, the inflation box included.
  for (int id = panel::kFirstCombo; id <= panel::kLastCombo; ++id) {
    // All fields report to the same two spies, so they are cleared to judge each field alone.
    rebuilds->clear();
    recalcs->clear();
    // Types the fourth item of the field's own list. The text then matches an item exactly, and
    // that match must not count as a pick and add a recalculation to the rebuild.
    Type(id, QString::fromStdString(BasicPanelItems(id)[3]));
    Key(Qt::Key_Tab);
    // Shows that Tab did move the focus, since the rebuild is expected for leaving the field.
    EXPECT_FALSE(panel->Combo(id)->hasFocus()) << id;
    EXPECT_EQ(rebuilds->count(), 1) << id;
    EXPECT_EQ(recalcs->count(), 0) << id;
  }
}

TEST_F(PanelFixture, EnterRebuildsOnce) {
  Type(537, "600");
  // The Enter key of the keypad has its own key code, apart from Return, and must act the same
  // way. The focus stays in the field.
  Key(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(rebuilds->count(), 1);
  EXPECT_EQ(recalcs->count(), 0);
  EXPECT_TRUE(panel->Combo(537)->hasFocus());
}

TEST_F(PanelFixture, OpeningTheListIsNotLeavingTheField) {
  Type(537, "650");
  // Opening the list can take the focus from the field for a moment. Events are processed after
  // each step, so that a focus change has reached the panel before the count is read.
  panel->Combo(537)->showPopup();
  QApplication::processEvents();
  panel->Combo(537)->hidePopup();
  QApplication::processEvents();
  EXPECT_EQ(rebuilds->count(), 0);
}

TEST_F(PanelFixture, PickingByKeyboardPostsTheRecalculationButProgramChangesDoNot) {
  // Values set by the program must stay silent; otherwise filling the panel would itself start
  // recalculations.
  panel->SetText(537, "500");
  panel->SetFixedNWChecked(true);
  EXPECT_EQ(recalcs->count(), 0);
  panel->Combo(537)->setFocus();
  // 600 follows 500 in the list, so one press of Down picks it and counts as a choice by the user.
  Key(Qt::Key_Down);
  EXPECT_EQ(panel->Text(537), "600");
  EXPECT_EQ(recalcs->count(), 1);
  // Switches off the box that was checked above. The counter is not cleared in between, so this is
  // the second recalculation.
  QTest::mouseClick(panel->FixedNWBox(), Qt::LeftButton, {}, QPoint(8, 12));
  EXPECT_FALSE(panel->FixedNWChecked());
  EXPECT_EQ(recalcs->count(), 2);
}

TEST_F(PanelFixture, SetTextKeepsTheTextAsGiven) {
  panel->SetText(534, "30");
  EXPECT_EQ(panel->Text(534), "30");
  // The item is matched although its text differs by the leading blank: the ages start at 18, so
  // 30 stands at index 30 - 18 = 12. The field still shows "30" as it was given.
  EXPECT_EQ(panel->Combo(534)->currentIndex(), 12);  // the item " 30"
  panel->SetText(536, "25,000");
  EXPECT_EQ(panel->Text(536), "25,000");
  // 25,000 is not in the list, so no item is current, but the text is kept.
  EXPECT_EQ(panel->Combo(536)->currentIndex(), -1);
}

TEST(WheelSnap, PicksTheFirstItemOnTheWheelsSide) {
  // A positive delta looks for the first item at or above the typed value and a negative one for
  // the nearest at or below. 52,500 therefore gives 75,000 or 50,000, while 50,000 gives itself
  // both ways. A value beyond the end of the list on the wheel's side finds nothing.
  struct Case {
    int id;
    const char* text;
    int delta;
    const char* expected;  // nullptr: no item qualifies
  };
  // Text that is not a number is treated as 0, so "abc" and an empty field both find "0". A delta
  // of 0 has no direction and finds nothing.
  const Case cases[] = {
      {536, "52,500", 120, "75,000"},   {536, "52,500", -120, "50,000"},
      {536, "50,000", 120, "50,000"},   {536, "50,000", -120, "50,000"},
      {540, "9,999,999", 120, nullptr}, {540, "9,999,999", -120, "5,000,000"},
      {540, "-1", -120, nullptr},       {540, "-1", 120, "0"},
      {534, "33", 120, " 33"},          {534, "33", -120, " 33"},
      {538, "abc", 120, "0"},           {538, "", -120, "0"},
      {539, "2.2", -120, "2.0"},        {539, "2.2", 120, "2.5"},
      {537, "1,234", 120, "1500"},      {536, "52,500", 0, nullptr},
  };
  for (const Case& c : cases) {
    const auto& items = BasicPanelItems(c.id);
    const int i = WheelSnapIndex(items, c.text, c.delta);
    // A negative index means that no item qualifies and is compared as "none", the same word that
    // stands in for nullptr below.
    const std::string got = i < 0 ? "none" : items[static_cast<std::size_t>(i)];
    EXPECT_EQ(got, c.expected ? c.expected : "none") << c.id << " '" << c.text << "' " << c.delta;
  }
}

TEST_F(PanelFixture, WheelSnapsThenStepsOnceANotch) {
  // The expected text is the snapped item moved by one place. From 52,500 a forward notch snaps to
  // 75,000 and steps up the list to 50,000, a backward one snaps to 50,000 and steps down to
  // 75,000. With 240 the second notch goes on from 50,000 to 40,000. Where nothing can be snapped
  // to, the text stays and no recalculation is asked for.
  struct Case {
    int id;
    const char* text;
    std::vector<int> deltas;
    const char* shown;
    int recalcs;
  };
  // Forward moves up the list, backward down it, from where the typed value
  // would stand in the list.
  const Case cases[] = {
      {536, "52,500", {120}, "50,000", 1},
      {536, "52,500", {-120}, "75,000", 1},
      {536, "52,500", {240}, "40,000", 2},
      {534, "33", {120}, " 32", 1},
      {539, "2.2", {-120}, "2.5", 1},
      {540, "9,999,999", {120}, "9,999,999", 0},
      {536, "-5", {-120}, "-5", 0},
      {536, "52,500", {40, 40}, "52,500", 0},            // less than a notch
      {536, "52,500", {40, 40, 40}, "50,000", 1},        // a touchpad's notch
      {536, "52,500", {100, -40, -90}, "75,000", 1},     // a turn back starts the count again
      {536, "52,500", {0}, "52,500", 0},
  };
  for (const Case& c : cases) {
    panel->SetText(c.id, c.text);
    panel->Combo(c.id)->setFocus();
    // Goes to a different box, so that a remainder such as the 80 left by {40, 40} cannot count
    // towards the next case. At -1 it is far too small to change that box.
    Wheel(c.id == 536 ? 537 : 536, -1);  // forget any rest from the case before
    recalcs->clear();
    // Small deltas add up until they make 120. In {100, -40, -90} the turn back drops the 100, and
    // -40 and -90 make -130, one notch backward; a plain sum of -30 would not move at all.
    for (int d : c.deltas) Wheel(c.id, d);
    EXPECT_EQ(panel->Text(c.id), c.shown) << c.id << " " << c.text;
    EXPECT_EQ(recalcs->count(), c.recalcs) << c.id << " " << c.text;
  }
}

TEST_F(PanelFixture, EveryContextMenuRequestOpensTheEditPopupWithoutLeavingTheField) {
  struct Case {
    const char* how;
    QContextMenuEvent::Reason reason;
    bool onEdit;  // else the box itself: the key goes to the focused box, a click on its arrow too
  };
  const Case cases[] = {
      {"right click in the field", QContextMenuEvent::Mouse, true},
      {"the context-menu key", QContextMenuEvent::Keyboard, false},
      {"right click on the arrow", QContextMenuEvent::Mouse, false},
  };
  for (const Case& c : cases) {
    // A new spy for each case, so exactly one command is expected every time.
    QSignalSpy commands(panel, &BasicPanel::editCommand);
    rebuilds->clear();
    Type(541, "700");
    QStringList texts;
    // The panel's popup blocks inside sendEvent until it is closed, so its answer has to be queued
    // beforehand. The timer fires in the popup's own event loop, reads the entries and picks the
    // one at index 2, Paste.
    QTimer::singleShot(0, [&texts] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // With no menu open texts stays empty, and the comparison below reports it.
      if (menu == nullptr) return;
      for (QAction* a : menu->actions()) texts << a->text();
      menu->setActiveAction(menu->actions().at(2));
      QTest::keyClick(menu, Qt::Key_Return);
    });
    QWidget* target = c.onEdit ? static_cast<QWidget*>(Edit(541)) : panel->Combo(541);
    // Five pixels from the right edge is on the arrow of the box; in the field itself any point
    // near the left will do.
    const QPoint at = c.onEdit ? QPoint(5, 5) : QPoint(target->width() - 5, 5);
    QContextMenuEvent e(c.reason, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &e);
    // Qt's own menu of the field would open without blocking: let it show.
    QTest::qWait(20);
    // Closes a popup that is still open, so that it cannot catch the keys of the next case.
    if (auto* other = QApplication::activePopupWidget()) other->close();
    EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(), "Cut|Copy|Paste|Delete") << c.how;
    ASSERT_EQ(commands.count(), 1) << c.how;
    // 604 is the command expected for Paste, the entry chosen by the timer.
    EXPECT_EQ(commands.at(0).at(0).toInt(), 604) << c.how;
    // The field holds typed text that has not been reported yet, so a focus change taken for
    // leaving the field would show up here as a rebuild.
    EXPECT_EQ(rebuilds->count(), 0) << c.how;
  }
}

TEST_F(PanelFixture, TipButtonsHideWithoutMovingAnything) {
  // Records the place of each direct child while everything is visible, so that a layout closing
  // the gaps left by hidden buttons would be noticed.
  std::map<QWidget*, QRect> before;
  for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) before[w] = w->geometry();
  QSignalSpy tips(panel, &BasicPanel::tipClicked);
  QTest::mouseClick(panel->Control(512), Qt::LeftButton);
  ASSERT_EQ(tips.count(), 1);
  // The signal carries the button's own id, which is also an id that TipHelp has a text for.
  EXPECT_EQ(tips.at(0).at(0).toInt(), 512);

  panel->ShowTipControls(false);
  for (int id = panel::kFirstTip; id <= panel::kLastTip; ++id) EXPECT_FALSE(panel->Control(id)->isVisible()) << id;
  // Hiding the tips must leave the input boxes on view.
  EXPECT_TRUE(panel->Combo(534)->isVisible());
  for (const auto& [w, rect] : before) EXPECT_EQ(w->geometry(), rect) << w->objectName().toStdString();
  // Showing them again must bring back all nine buttons, from kFirstTip to kLastTip.
  panel->ShowTipControls(true);
  for (int id = panel::kFirstTip; id <= panel::kLastTip; ++id) EXPECT_TRUE(panel->Control(id)->isVisible()) << id;
}

}  // namespace
}  // namespace fundscape
