// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands of the toolbars, popups and keys do to the settings and the display.
#include <QAction>
#include <QClipboard>
#include <QKeySequence>
#include <map>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QToolTip>

#include "main_window_fixture.h"
#include "storage/recent_files.h"
#include "storage/settings_vars.h"
#include "ui/command_ids.h"
#include "ui/command_table.h"
#include "ui/help_texts.h"
#include "ui/qt/toolbar_button.h"

namespace fundscape {
namespace {

// Drives a started main window through toolbar buttons, popup items, key presses and direct
// DlgProc or TabProc calls, then checks what came of it. Results are read from the fixture:
// state.settings for stored values, calls for named hooks, rebuilds for recalculations, and
// dialogs for what was asked or shown. Start() has to run first in a test, because it creates the
// window, and a settings file has to be written before that. Start-up steps are recorded in calls
// too, so a test that compares the whole list clears it beforehand. Some recalculations are posted
// rather than run at once, and those tests deliver the posted events themselves.
TEST_F(MainWindowTest, CtrlGCyclesTheGraphContent) {
  WriteSettingsFile("[All]\nGraphContent=1\n");
  Start();
  // The file starts the cycle at 1, so four presses give 2, 3, 1, 2: the third shows the wrap and
  // the fourth that the cycle goes on after it.
  for (int expected : {2, 3, 1, 2}) {
    QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(state.settings.GraphContent, expected);
    EXPECT_EQ(window->button(cmd::kPreRet)->isChecked(), expected == 1);
    EXPECT_EQ(window->button(cmd::kAll)->isChecked(), expected == 2);
    EXPECT_EQ(window->button(cmd::kRet)->isChecked(), expected == 3);
  }
  // One rebuild for each of the four presses, and none from start-up.
  EXPECT_EQ(rebuilds, 4);
}

TEST_F(MainWindowTest, GraphContentButtonsStayPressedWhenClickedAgain) {
  Start();
  // The first click below must land on the button that is already pressed, so the starting value
  // has to be 2.
  ASSERT_EQ(state.settings.GraphContent, 2);
  window->button(cmd::kAll)->click();  // the press toggles it; SetMenus presses it again
  EXPECT_TRUE(window->button(cmd::kAll)->isChecked());
  window->button(cmd::kRet)->click();
  EXPECT_EQ(state.settings.GraphContent, 3);
  EXPECT_FALSE(window->button(cmd::kAll)->isChecked());
  EXPECT_TRUE(window->button(cmd::kRet)->isChecked());
}

// The three flags act as one switch: if at least one is on, all go off; they go on only when all
// three were off. With 0, 1, 0 the click gives 0, 0, 0, not the inverse 1, 0, 1.
TEST_F(MainWindowTest, AnnotateTurnsAllThreeOffOrOn) {
  Start();
  struct Case {
    int pie, expenseP, annotation;
    // The one value that all three flags must hold after the click.
    int after;
    const char* status;
  } const cases[] = {
      {0, 0, 0, 1, "  Annotation added to chart ..."},
      {1, 0, 0, 0, "  Annotation removed from chart ..."},
      {0, 1, 0, 0, "  Annotation removed from chart ..."},
      {0, 0, 1, 0, "  Annotation removed from chart ..."},
      {1, 1, 1, 0, "  Annotation removed from chart ..."},
  };
  for (const Case& c : cases) {
    // The flags are written straight into the settings, without refreshing the menus, so the
    // command has to decide from the settings and not from old check marks.
    state.settings.ShowPie = c.pie;
    state.settings.ShowExpenseP = c.expenseP;
    state.settings.ShowAnnotation = c.annotation;
    // Set again for each case, so that a command that also cleared this flag would be noticed
    // below.
    state.settings.ShowYear = 1;
    window->button(cmd::kAnnotate)->click();
    EXPECT_EQ(state.settings.ShowPie, c.after);
    EXPECT_EQ(state.settings.ShowExpenseP, c.after);
    EXPECT_EQ(state.settings.ShowAnnotation, c.after);
    EXPECT_EQ(state.settings.ShowYear, 1);  // not an annotation flag here
    EXPECT_EQ(window->StatusText(), c.status);
    // The command came from the toolbar button, yet the popup item's check mark must follow the
    // new setting.
    EXPECT_EQ(window->menuAction(cmd::kShowPie)->isChecked(), c.after == 1);
  }
}

TEST_F(MainWindowTest, ToggleCommandsFlipTheirSettingAndCheckMark) {
  Start();
  struct Case {
    int id;
    // A pointer to member lets one loop read a different settings field for each row.
    int32_t SettingsVars::*flag;
    const char* hook;  // the other part's step that must follow, or nullptr
    // Whether the command must also run the RebuildAll hook, which is counted apart from the named
    // calls.
    bool rebuilds;
  } const cases[] = {
      {cmd::kSmallHeaders, &SettingsVars::SmallHeaders, "SetListView", false},
      {cmd::kDollarK, &SettingsVars::DollarK, "LoadResults", false},
      {cmd::kShowTips, &SettingsVars::ShowTips, "ShowTipControls", false},
      {cmd::kReverse, &SettingsVars::Reverse, nullptr, true},
      {cmd::kAutoLast, &SettingsVars::AutoLast, nullptr, false},
      {cmd::kFixedScale, &SettingsVars::UseFixedScale, nullptr, false},
      {cmd::kAutoSaveSession, &SettingsVars::AutoSaveSession, nullptr, false},
      {cmd::kShowPie, &SettingsVars::ShowPie, nullptr, false},
      {cmd::kShowAnnotation, &SettingsVars::ShowAnnotation, nullptr, false},
      {cmd::kShowExpenseP, &SettingsVars::ShowExpenseP, nullptr, false},
      {cmd::kShowYear, &SettingsVars::ShowYear, nullptr, false},
  };
  for (const Case& c : cases) {
    // Two rounds test both directions, whatever the default is, and leave the setting as it was
    // found.
    for (int round = 0; round < 2; ++round) {
      const int before = state.settings.*c.flag;
      // Drops the start-up steps and the previous round's calls; the comparison below is with the
      // whole list.
      calls.clear();
      const int rebuildsBefore = rebuilds;
      window->menuAction(c.id)->trigger();
      // 1 - before is the flipped value only for a flag that holds 0 or 1, so this also fails if a
      // setting has some other value.
      EXPECT_EQ(state.settings.*c.flag, 1 - before) << c.id;
      EXPECT_EQ(window->menuAction(c.id)->isChecked(), state.settings.*c.flag == 1) << c.id;
      // A row with nullptr says nothing about the named hooks; its rebuild count is still checked.
      if (c.hook != nullptr) {
        EXPECT_EQ(calls, std::vector<std::string>{c.hook}) << c.id;
      }
      // A difference is used because the counter runs on through all rows and rounds.
      EXPECT_EQ(rebuilds - rebuildsBefore, c.rebuilds ? 1 : 0) << c.id;
    }
  }
}

TEST_F(MainWindowTest, KeysReachTheirCommands) {
  Start();
  // The settings file is absent, so each expected value in this block is the opposite of the
  // default: Reverse goes from 0 to 1, SmallHeaders from 1 to 0.
  QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(state.settings.Reverse, 1);
  QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(state.settings.ShowYear, 1);
  QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(state.settings.SmallHeaders, 0);
  QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(state.settings.HideDetails, 0);
  QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(state.settings.HideBottomHalf, 1);
  // Without the shipped help installed, F1 goes to the build's help site, if it names one.
  QTest::keyClick(window.get(), Qt::Key_F1);
  EXPECT_EQ(dialogs.urls, OnlineHelpUrl().empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{OnlineHelpUrl()});

  // Keys of other parts reach their registered handlers.
  std::vector<int> ran;
  for (int id : {cmd::kNew, cmd::kOpen, cmd::kSave, cmd::kSummary, cmd::kRiskSettings, cmd::kWizardInputs}) {
    // The handler keeps its own copy of id, since the loop variable is gone by the time a key runs
    // it; ran is shared by reference.
    window->RegisterCommand(id, [&ran, id] { ran.push_back(id); });
  }
  for (Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_I, Qt::Key_T, Qt::Key_W}) {
    QTest::keyClick(window.get(), key, Qt::ControlModifier);
  }
  // Comparing the whole list also shows that no key ran a handler twice or reached a second one.
  EXPECT_EQ(ran, (std::vector<int>{cmd::kNew, cmd::kOpen, cmd::kSave, cmd::kSummary, cmd::kRiskSettings,
                                   cmd::kWizardInputs}));
}

// A command's button, popup item and key are one action: a key press
// changes the check mark every other way of giving the command shows.
TEST_F(MainWindowTest, EachCommandHasOneActionForItsButtonItemAndKey) {
  Start();
  // These compare pointers: equal text or an equal state in two separate actions would not be
  // enough.
  EXPECT_EQ(window->button(cmd::kDetails)->defaultAction(), window->CommandAction(cmd::kDetails));
  EXPECT_EQ(window->CommandAction(cmd::kDetails)->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
  EXPECT_EQ(window->menuAction(cmd::kSmallHeaders), window->CommandAction(cmd::kSmallHeaders));
  EXPECT_EQ(window->CommandAction(cmd::kSmallHeaders)->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
  EXPECT_FALSE(window->CommandAction(cmd::kSmallHeaders)->isShortcutVisibleInContextMenu());

  // The state is noted before the key press and compared afterwards, so the test does not depend
  // on the default of the setting.
  const bool pressed = window->button(cmd::kDetails)->defaultAction()->isChecked();
  QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_NE(window->button(cmd::kDetails)->defaultAction()->isChecked(), pressed);
  const bool checked = window->menuAction(cmd::kSmallHeaders)->isChecked();
  QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_NE(window->menuAction(cmd::kSmallHeaders)->isChecked(), checked);

  // No id has a second action of its own anywhere in the window.
  std::map<int, QAction*> seen;
  // findChildren searches the whole tree below the window, so actions owned by popups and toolbars
  // are included.
  for (QAction* a : window->findChildren<QAction*>()) {
    bool isId = false;
    // toInt clears isId when the action carries no number, which tells an action without an id
    // from one whose id is 0.
    const int id = a->data().toInt(&isId);
    // Separators, actions without an id and the recent-file range are outside the one-action rule.
    if (!isId || id == 0 || a->isSeparator() || (id >= cmd::kFirstRecent && id <= cmd::kLastRecent)) continue;
    // emplace keeps the first action found for an id. A later one with the same id comes back with
    // fresh false, and then passes only if it is the same object.
    const auto [it, fresh] = seen.emplace(id, a);
    EXPECT_TRUE(fresh || it->second == a) << id;
  }
}

TEST_F(MainWindowTest, KeysWinOverTheFocusedEditField) {
  Start();
  auto* field = new QLineEdit(QStringLiteral("25,000"), window->basicPage());
  field->show();
  field->setFocus();
  // Without the focus the key presses below would prove nothing about a focused editor, so the
  // test stops here.
  ASSERT_TRUE(field->hasFocus());
  const struct {
    Qt::Key key;
    int32_t SettingsVars::*flag;
  } keys[] = {{Qt::Key_Y, &SettingsVars::ShowYear},     {Qt::Key_R, &SettingsVars::Reverse},
              {Qt::Key_M, &SettingsVars::SmallHeaders}, {Qt::Key_H, &SettingsVars::HideDetails},
              {Qt::Key_G, &SettingsVars::GraphContent}};
  for (const auto& k : keys) {
    const int32_t before = state.settings.*k.flag;
    // The key goes to the field, not to the window: a focused editor in Qt may claim a key for its
    // own editing before the shortcuts get it.
    QTest::keyClick(field, k.key, Qt::ControlModifier);
    // Only a change is asked for, because GraphContent steps through three values while the other
    // four flip between 0 and 1.
    EXPECT_NE(state.settings.*k.flag, before) << k.key;
  }
  // The keys must not edit the text as well as run their commands.
  EXPECT_EQ(field->text(), QStringLiteral("25,000"));
}

TEST_F(MainWindowTest, MaxAgeAndVerticalScaleItems) {
  // 750000 is not among the preset scales, so the caption has to show it while no scale item is
  // checked.
  WriteSettingsFile("[All]\nFixedScale=750000\n");
  Start();
  QMenu* settings = window->popupMenu("Settings");
  // The position constants count from 1 and the action list from 0, hence the - 1.
  EXPECT_EQ(settings->actions()[kMaxAgePosition - 1]->text(), QStringLiteral("Max Age (100)"));
  EXPECT_EQ(settings->actions()[kVerticalScalePosition - 1]->text(), QStringLiteral("Vertical Scale (750,000)"));
  for (int id = cmd::kFirstScale; id <= cmd::kLastScale; ++id) EXPECT_FALSE(window->menuAction(id)->isChecked());

  window->menuAction(cmd::kMaxAge80)->trigger();
  // The item at offset 3 is the fourth scale, 1,000,000 in the table below.
  window->menuAction(cmd::kFirstScale + 3)->trigger();
  EXPECT_EQ(state.settings.LastYear, 80);
  EXPECT_EQ(state.settings.FixedScale, 1000000);
  // The captions carry the current value, so they must be rewritten after each choice, with the
  // thousands separated.
  EXPECT_EQ(settings->actions()[kMaxAgePosition - 1]->text(), QStringLiteral("Max Age (80)"));
  EXPECT_EQ(settings->actions()[kVerticalScalePosition - 1]->text(), QStringLiteral("Vertical Scale (1,000,000)"));
  EXPECT_TRUE(window->menuAction(cmd::kMaxAge80)->isChecked());
  // The age items exclude each other: checking 80 must uncheck 100.
  EXPECT_FALSE(window->menuAction(cmd::kMaxAge100)->isChecked());
  EXPECT_TRUE(window->menuAction(cmd::kFirstScale + 3)->isChecked());

  // In the order of the command ids: entry i belongs to kFirstScale + i.
  const int32_t scales[] = {50000, 100000, 500000, 1000000, 2000000, 5000000, 10000000, 50000000};
  for (int i = 0; i < 8; ++i) {
    window->DlgProc(cmd::kFirstScale + i);
    EXPECT_EQ(state.settings.FixedScale, scales[i]);
  }
}

TEST_F(MainWindowTest, ChartTitleThroughTheInputBox) {
  Start();
  std::string accented;
  // In UTF-8 this character takes two bytes, so 300 of them make 600 bytes; that tells a limit in
  // characters from one in bytes.
  for (int i = 0; i < 300; ++i) accented += "\u00e9";
  // Used up in order, one for each input box opened below: first the basic title, then three times
  // the advanced one.
  dialogs.inputAnswers = {"My Basic Plan", "", std::string(300, 'x'), accented};
  window->menuAction(cmd::kTitleB)->trigger();
  ASSERT_EQ(dialogs.inputs.size(), 1u);
  const QPoint corner = window->frameGeometry().topLeft();
  EXPECT_EQ(dialogs.inputs[0].title, "Basic Graph Title");
  EXPECT_EQ(dialogs.inputs[0].prompt, "");
  // The box opens with the present title as its text, here the default one.
  EXPECT_EQ(dialogs.inputs[0].defaultText, "Basic Financial Plan");
  // The box is placed 100 to the right of and 100 below the corner of the window's frame.
  EXPECT_EQ(dialogs.inputs[0].x, corner.x() + 100);
  EXPECT_EQ(dialogs.inputs[0].y, corner.y() + 100);
  EXPECT_EQ(state.settings.TitleB, "My Basic Plan");

  window->menuAction(cmd::kTitleA)->trigger();  // an empty answer changes nothing
  EXPECT_EQ(dialogs.inputs[1].title, "Advanced Graph Title");
  EXPECT_EQ(state.settings.TitleA, "Advanced Financial Plan");

  window->menuAction(cmd::kTitleA)->trigger();
  // The answer of 300 characters is cut to 255, not refused.
  EXPECT_EQ(state.settings.TitleA, std::string(255, 'x'));

  // 255 characters, not 255 bytes: a two-byte character is never cut in half.
  window->menuAction(cmd::kTitleA)->trigger();
  // 255 characters are 510 bytes here. Decoding back to QString would show a replacement character
  // if the cut had split one.
  EXPECT_EQ(QString::fromStdString(state.settings.TitleA), QString(255, QChar(0xE9)));
}

TEST_F(MainWindowTest, ColourCommands) {
  Start();
  // Removes the start-up steps, since the list is compared whole further down.
  calls.clear();
  // One answer for each colour box: nullopt stands for a cancelled box, the second is a chosen
  // colour.
  dialogs.colourAnswers = {std::nullopt, RGB(1, 2, 3)};
  const int32_t before = state.settings.cBG;
  window->menuAction(cmd::kColorBG)->trigger();  // cancelled: the old colour stays
  EXPECT_EQ(state.settings.cBG, before);
  // The box must open on the colour in use, so that the user starts from what is on the screen.
  EXPECT_EQ(dialogs.colourStarts.back(), before);
  window->menuAction(cmd::kColorPostBars)->trigger();
  EXPECT_EQ(state.settings.cPostBars, RGB(1, 2, 3));

  // The two list presets set both row colours at once and ask nothing; the scripted answers are
  // used up by now.
  window->menuAction(cmd::kColorLVDefault)->trigger();
  EXPECT_EQ(state.settings.cLVlo, RGB(241, 253, 206));
  EXPECT_EQ(state.settings.cLVhi, RGB(253, 216, 206));
  window->menuAction(cmd::kColorLVWhite)->trigger();
  EXPECT_EQ(state.settings.cLVlo, RGB(255, 255, 255));
  EXPECT_EQ(state.settings.cLVhi, RGB(255, 255, 255));
  // One repaint for each preset. The whole list is compared, so the background and bar colours
  // before them must have run none of the recorded hooks.
  EXPECT_EQ(calls, (std::vector<std::string>{"RepaintResults", "RepaintResults"}));

  calls.clear();
  // Two chosen colours and then a cancelled box, for the three commands that follow.
  dialogs.colourAnswers = {RGB(9, 9, 9), RGB(8, 8, 8), std::nullopt};
  window->menuAction(cmd::kColorPerCent)->trigger();
  window->menuAction(cmd::kColorInc)->trigger();
  window->menuAction(cmd::kColorExp)->trigger();
  EXPECT_EQ(state.settings.cPerCent, RGB(9, 9, 9));
  EXPECT_EQ(state.settings.cInc, RGB(8, 8, 8));
  // The hook gets a group number and the colour: 3 for cPerCent, 1 for cInc, 2 for cExp. The
  // cancelled third box still runs the hook, with the unchanged colour.
  EXPECT_EQ(calls, (std::vector<std::string>{"GridColorGroup 3 " + std::to_string(RGB(9, 9, 9)),
                                             "GridColorGroup 1 " + std::to_string(RGB(8, 8, 8)),
                                             "GridColorGroup 2 " + std::to_string(state.settings.cExp)}));
}

TEST_F(MainWindowTest, EditPopupActsOnTheFocusedField) {
  Start();
  auto* field = new QLineEdit(QStringLiteral("52,500"), window->basicPage());
  field->show();
  field->setFocus();
  field->selectAll();
  window->menuAction(cmd::kEditCopy)->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("52,500"));
  // Delivers what was posted to the window now, so a recalculation that copying had wrongly asked
  // for would be counted below.
  QCoreApplication::sendPostedEvents(window.get());
  EXPECT_EQ(rebuilds, 0);  // copying changes nothing

  // Copying left the selection in place, so the cut takes the whole text.
  window->menuAction(cmd::kEditCut)->trigger();
  EXPECT_EQ(field->text(), QString());
  window->menuAction(cmd::kEditPaste)->trigger();
  EXPECT_EQ(field->text(), QStringLiteral("52,500"));
  // Pasting leaves no selection, and the delete command needs one.
  field->selectAll();
  window->menuAction(cmd::kEditDelete)->trigger();
  EXPECT_EQ(field->text(), QString());
  EXPECT_EQ(rebuilds, 0);  // deferred behind the command
  QCoreApplication::sendPostedEvents(window.get());
  // Cut, paste and delete have each posted one recalculation; the three are not merged into one.
  EXPECT_EQ(rebuilds, 3);

  // "Delete" clears the selection; without one it removes nothing.
  field->setText(QStringLiteral("52,500"));
  // Puts the cursor in front of the text with nothing selected. If the command acted like the
  // Delete key, it would leave "2,500".
  field->setCursorPosition(0);
  window->menuAction(cmd::kEditDelete)->trigger();
  EXPECT_EQ(field->text(), QStringLiteral("52,500"));
}

TEST_F(MainWindowTest, CopyDialogPutsTheActiveWindowOnTheClipboard) {
  Start();
  // An image left from before would make both checks below meaningless.
  QApplication::clipboard()->clear();
  window->DlgProc(cmd::kCopyDialog);
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());  // after a short wait
  // qWaitFor runs the event loop, which the delayed copy needs; it gives up after two seconds.
  ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::clipboard()->image().isNull(); }, 2000));
  // The image is in device pixels: at a ratio of 2, a window of 800 by 630 would give 1600 by
  // 1260.
  EXPECT_EQ(QApplication::clipboard()->image().size(), window->size() * window->devicePixelRatio());
  // The fixture replaces playWave, so the name of the sound is recorded and nothing is played.
  EXPECT_EQ(sounds, std::vector<std::string>{"xcamera"});
}

TEST_F(MainWindowTest, HelpCommands) {
  Start();
  window->menuAction(cmd::kEmailAuthor)->trigger();
  // A build without an address opens nothing (the item is hidden once the help is installed).
  EXPECT_EQ(dialogs.urls, AuthorMailUrl().empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{AuthorMailUrl()});
  window->menuAction(cmd::kAbout)->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "About");
  EXPECT_EQ(dialogs.messages[0].style, 0x2040);
  // The expected text comes from the same function the program has for it, so the test survives a
  // change of wording.
  EXPECT_EQ(dialogs.messages[0].text, AboutText().text);

  // TabProc gets the id of the control and a notification code; for this id and code 0 it opens a
  // help message.
  window->TabProc(508, 0);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].title, "Pre-Retirement Interest/Inflation");
  EXPECT_EQ(dialogs.messages[1].style, 0x2040);
  window->TabProc(515, 0);  // not a tip button
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(MainWindowTest, RegisteredCommandsAndOtherIds) {
  Start();
  std::vector<int> ran;
  // Makes a handler that only notes its id. It sets no status and recalculates nothing, so
  // whatever the checks below find comes from the window.
  auto record = [&ran](int id) { return [&ran, id] { ran.push_back(id); }; };
  for (int id : {cmd::kCopyChart, cmd::kPrint, cmd::kSort, cmd::kWizard, cmd::kOnlineUpdate, cmd::kSaveAs,
                 1003, 9999}) {
    window->RegisterCommand(id, record(id));
  }
  // The third argument asks the window to recalculate once the handler has returned.
  window->RegisterCommand(cmd::kRaise, record(cmd::kRaise), MainWindow::AfterCommand::Recalculate);
  window->DlgProc(cmd::kCopyChart);
  // The window writes this status itself after running the registered handler.
  EXPECT_EQ(window->StatusText(), "  Chart copied to clipboard ...");
  window->DlgProc(cmd::kPrint);
  EXPECT_EQ(window->StatusText(), "  Chart printed ...");
  window->DlgProc(cmd::kRaise);  // registered to recalculate afterwards
  // No posted events are delivered here, so this recalculation runs before DlgProc returns.
  EXPECT_EQ(rebuilds, 1);
  window->DlgProc(cmd::kSort);  // registered without
  EXPECT_EQ(rebuilds, 1);
  for (int id : {cmd::kWizard, cmd::kOnlineUpdate, cmd::kSaveAs, 1003, 9999}) window->DlgProc(id);
  // Each handler ran once, in the order in which the commands were given, including the plain
  // numbers 1003 and 9999.
  EXPECT_EQ(ran, (std::vector<int>{cmd::kCopyChart, cmd::kPrint, cmd::kRaise, cmd::kSort, cmd::kWizard,
                                   cmd::kOnlineUpdate, cmd::kSaveAs, 1003, 9999}));

  // Unregistered ids do nothing.
  const std::string status = window->StatusText();
  for (int id : {cmd::kClearRow, cmd::kInsertRow, 0, 42, 1009, 5000}) window->DlgProc(id);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(window->StatusText(), status);
}

TEST_F(MainWindowTest, ASecondOwnerOfACommandOrHookFailsLoudly) {
  Start();
  // The first owner is accepted; a second must throw, not quietly replace it.
  window->RegisterCommand(cmd::kWizard, [] {});
  EXPECT_THROW(window->RegisterCommand(cmd::kWizard, [] {}), std::logic_error);
  // The fixture owns StartupPlan; GridRepaint is free until taken once.
  EXPECT_THROW(window->hooks().StartupPlan.Set([] {}), std::logic_error);
  // The first Set takes the hook even with an empty handler; from then on it counts as owned.
  EXPECT_NO_THROW(window->hooks().GridRepaint.Set([] {}));
  EXPECT_THROW(window->hooks().GridRepaint.Set([] {}), std::logic_error);
}

TEST_F(MainWindowTest, SeveralPartsJoinTheCloseRulesAndThePendingEdits) {
  Start();
  std::vector<std::string> steps;
  // Unlike commands and hooks, which have one owner, edit commits and close rules are lists that
  // several parts add to.
  window->AddPendingEditCommit([&] { steps.push_back("commit 1"); });
  window->AddPendingEditCommit([&] { steps.push_back("commit 2"); });
  // Captured by reference, so the rule's answer can be changed between the two attempts to close.
  bool secondAgrees = false;
  window->AddSystemCommandRule([&](MainWindow::SystemCommand) {
    steps.push_back("rule 2");
    return secondAgrees;
  });
  window->CommitPendingEdits();
  // The commits run in the order in which they were added.
  EXPECT_EQ(steps, (std::vector<std::string>{"commit 1", "commit 2"}));

  steps.clear();
  window->close();  // the fixture's rule agrees, the second does not
  EXPECT_TRUE(window->isVisible());
  // One refusal is enough to keep the window open. The exact list also shows that the refused
  // close ran no edit commit.
  EXPECT_EQ(steps, std::vector<std::string>{"rule 2"});
  secondAgrees = true;
  window->close();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, ClearHistoryEmptiesTheList) {
  Start();
  state.recentFiles[0] = "/a.pln";
  state.recentFiles[1] = "/b.pln";
  window->DlgProc(cmd::kClearHistory);
  // Checks every slot of the list, not just the two filled above.
  for (const std::string& entry : state.recentFiles) EXPECT_TRUE(entry.empty());
}

TEST_F(MainWindowTest, RecentFilesOpenUnderTheOpenButton) {
  Start();
  QMenu* recent = window->popupMenu("Recent");
  // The command is the arrow beside "New", but the list opens at the left edge of "Open", just
  // below that button.
  window->DropDown(cmd::kNew);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
  ToolbarButton* open = window->button(cmd::kOpen);
  EXPECT_EQ(recent->pos(), open->mapToGlobal(QPoint(0, open->height())));
  // With no stored files the popup holds one disabled placeholder and no "Clear History" item.
  ASSERT_EQ(recent->actions().size(), 1);
  EXPECT_EQ(recent->actions()[0]->text(), QStringLiteral("<empty>"));
  EXPECT_FALSE(recent->actions()[0]->isEnabled());
  recent->close();

  state.recentFiles[0] = "/home/me/plans/r&d.pln";
  state.recentFiles[1] = "/home/me/plans/b.pln";
  std::string opened;
  // 1000 is the id of the first entry. The handler asks the window for the path while it runs, as
  // the program's own would have to.
  window->RegisterCommand(1000, [&] { opened = window->RecentItemText(1000); });
  // The arrow beside "New", pressed with the mouse.
  ToolbarButton* newButton = window->button(cmd::kNew);
  // The click goes to the arrow part of the button; the rest of it gives the command.
  QTest::mouseClick(newButton, Qt::LeftButton, {}, newButton->arrowRect().center());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
  const QList<QAction*> items = recent->actions();
  // Two files, a separator and "Clear History".
  ASSERT_EQ(items.size(), 4);
  // Qt menus take a single & as the mark of a shortcut letter, so a literal one must be doubled to
  // be seen.
  EXPECT_EQ(items[0]->text(), QStringLiteral("/home/me/plans/r&&d.pln"));
  EXPECT_EQ(items[1]->text(), QStringLiteral("/home/me/plans/b.pln"));
  EXPECT_TRUE(items[2]->isSeparator());
  EXPECT_EQ(items[3]->text(), QStringLiteral("Clear History"));
  items[0]->trigger();
  // The path handed to the command has the single & again; the doubling is for display only.
  EXPECT_EQ(opened, "/home/me/plans/r&d.pln");
  recent->close();
}

TEST_F(MainWindowTest, ALongRecentPathIsShortenedInTheMenuAndWholeInTheItem) {
  Start();
  // 82 characters, well above the 60 the menu text may have.
  const std::string deep =
      "/home/me/documents/finances/retirement/scenarios/2026/with-the-house-sold/plan.pln";
  state.recentFiles[0] = deep;
  std::string opened;
  window->RegisterCommand(1000, [&] { opened = window->RecentItemText(1000); });
  window->DropDown(cmd::kNew);
  QMenu* recent = window->popupMenu("Recent");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
  // value(0) gives a null pointer for an empty list where indexing would fail, so the next line
  // can report it.
  QAction* item = recent->actions().value(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), ShortenedMenuPath(deep));
  EXPECT_LE(item->text().size(), 60);
  EXPECT_TRUE(item->text().endsWith(QStringLiteral("/plan.pln")));
  // The tooltip keeps the whole path, and the popup must have tooltips switched on for it to be
  // seen.
  EXPECT_EQ(item->toolTip().toStdString(), deep);
  EXPECT_TRUE(recent->toolTipsVisible());
  EXPECT_EQ(item->data().toInt(), 1000);
  EXPECT_LT(recent->width(), window->screen()->geometry().width());
  item->trigger();
  // Opening must use the stored path; the shortened text names no real file.
  EXPECT_EQ(opened, deep);
  recent->close();
}

TEST_F(MainWindowTest, DropDownsOpenTheirPopups) {
  Start();
  window->move(0, 0);
  const QRect screen = window->screen()->geometry();
  // Pairs each button that has an arrow with the name of the popup it must open.
  for (const auto& [buttonId, menuName] :
       {std::pair{cmd::kSave, "Save"}, std::pair{cmd::kCopyChart, "Copy"}, std::pair{cmd::kSettings, "Settings"},
        std::pair{cmd::kHelp, "Help"}}) {
    QMenu* menu = window->popupMenu(menuName);
    window->DropDown(buttonId);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << menuName;
    ToolbarButton* b = window->button(buttonId);
    const QPoint corner = b->mapToGlobal(QPoint(0, b->height()));
    EXPECT_EQ(menu->y(), corner.y()) << menuName;
    // At the button's left edge, unless the screen's right edge pushes it back.
    EXPECT_TRUE(menu->x() == corner.x() || menu->geometry().right() == screen.right()) << menuName;
    // Closed before the next round, so that two popups are never open together.
    menu->close();
  }
  window->DropDown(cmd::kOpen);  // no arrow: nothing opens
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  // From the keyboard: F4 or Alt+Down on a focused drop-down button.
  QMenu* help = window->popupMenu("Help");
  window->button(cmd::kHelp)->setFocus();
  // The key is sent to the focused button itself and not to the window.
  QTest::keyClick(window->button(cmd::kHelp), Qt::Key_F4);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  help->close();
  QTest::keyClick(window->button(cmd::kHelp), Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  help->close();
}

TEST_F(MainWindowTest, TooltipsPresentAndAbsent) {
  Start();
  window->button(cmd::kAdv)->click();  // show the Advanced toolbar
  struct Case {
    int id;
    // An empty string means that no tooltip may appear for this button.
    const char* tip;
  } const cases[] = {{cmd::kNew, "New File"},   {cmd::kSettings, "Toggle Large Graph Mode"},
                     {cmd::kSort, "Sort Advanced Plan by Age"},
                     {cmd::kDetails, ""},        {cmd::kInsertRow, ""},
                     {cmd::kDeleteRow, ""},      {cmd::kGridInfo, ""}};
  for (const Case& c : cases) {
    QToolTip::hideText();
    // Qt hides a tooltip with a short delay, so one left from the previous case could still be
    // visible without this wait.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    ToolbarButton* b = window->button(c.id);
    const QPoint at = b->rect().center();
    // A help event made by hand stands for the mouse resting on the button and avoids waiting for
    // the hover delay. It needs the point in both button and screen coordinates.
    QHelpEvent help(QEvent::ToolTip, at, b->mapToGlobal(at));
    QApplication::sendEvent(b, &help);
    const bool expected = *c.tip != '\0';
    EXPECT_EQ(QToolTip::isVisible(), expected) << c.id;
    // The text is compared only where a tooltip is expected to be showing.
    if (expected) {
      EXPECT_EQ(QToolTip::text(), QString::fromLatin1(c.tip)) << c.id;
    }
  }
  // The tooltip is shared by the whole application, so it is taken down before another test runs.
  QToolTip::hideText();
}

}  // namespace
}  // namespace fundscape
