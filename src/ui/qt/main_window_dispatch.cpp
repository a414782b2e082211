// SPDX-License-Identifier: GPL-3.0-or-later
// DlgProc and TabProc: what every command id and page notification does.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <string>

#include "chart/qt/chart_widget.h"
#include "model/number_text.h"
#include "storage/recent_files.h"
#include "ui/command_ids.h"
#include "ui/command_table.h"
#include "ui/settings_commands.h"
#include "ui/status_texts.h"
#include "ui/help_texts.h"
#include "ui/qt/main_window.h"

namespace fundscape {

namespace {

// The line edit a cut, copy, paste or delete acts on, if the focus is in one.
QLineEdit* FocusedLineEdit() {
  QWidget* focus = QApplication::focusWidget();
  if (auto* edit = qobject_cast<QLineEdit*>(focus)) return edit;
  // A combo box that is not editable has no line edit, so lineEdit() gives null there too, and
  // callers must test the result.
  if (auto* combo = qobject_cast<QComboBox*>(focus)) return combo->lineEdit();
  return nullptr;
}

}  // namespace

// The event queue takes ownership of the QEvent and deletes it after delivery, so it has to come
// from new. Each call posts an event of its own; nothing here merges several into one.
void MainWindow::PostRecalc() {
  QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kRecalcMessage)));
}

void MainWindow::RecalcMessage() { RebuildAll(); }

void MainWindow::RebuildAll() {
  if (hooks_.RebuildAll) {
    hooks_.RebuildAll();
  } else {
    DrawChart();
  }
}

// Index 0 becomes page 1, and any other index takes the Advanced branch. BasicCalc has to be
// written before the three calls at the end, since SetMenus and ResizeWindow work out what to show
// from the settings.
void MainWindow::OnTabSelected(int index) {
  const int page = index + 1;
  if (page == 1) {
    state_.settings.BasicCalc = 1;
    if (QWidget* age = control(cmd::kFirstCombo)) age->setFocus();
    SetStatus(status::kBasicDisplayed);
  } else {
    SetStatus(status::kAdvancedDisplayed);
    state_.settings.BasicCalc = 0;
    if (QWidget* grid = control(cmd::kGrid)) grid->setFocus();
  }
  RebuildAll();
  SetMenus();
  ResizeWindow();
}

// The code tells notifications of one control apart: a combo with code 1 queues a recalculation,
// with code 0 it does nothing. Enter rebuilds at once, while the combos and the check box post, so
// that their own handler finishes first.
void MainWindow::TabProc(int id, int code) {
  if (id >= cmd::kFirstTip && id <= cmd::kLastTip) {
    DisplayTip(id);
  } else if (id == cmd::kEnter) {
    RebuildAll();
  } else if (id >= cmd::kFirstCombo && id <= cmd::kLastCombo && code == 1) {
    PostRecalc();
  } else if (id == cmd::kFixedNWCheck && code == 0) {
    PostRecalc();
  }
}

void MainWindow::ApplyDisplayStep(DisplayStep step) {
  switch (step) {
    case DisplayStep::RebuildAll: RebuildAll(); return;
    case DisplayStep::SetMenus: SetMenus(); return;
    case DisplayStep::ResizeWindow: ResizeWindow(); return;
    case DisplayStep::DrawChart: DrawChart(); return;
    case DisplayStep::SetListView: hooks_.SetListView(); return;
    case DisplayStep::LoadResults: hooks_.LoadResults(); return;
    case DisplayStep::ShowTipControls: hooks_.ShowTipControls(); return;
    case DisplayStep::RepaintResults: RepaintResults(); return;
    // Any value other than 1 selects page 2, in line with OnTabSelected, which stores 1 for Basic
    // and 0 for Advanced.
    case DisplayStep::SelectTab: SelectTab(state_.settings.BasicCalc == 1 ? 1 : 2); return;
    case DisplayStep::FocusChart: graphic()->setFocus(); return;
    case DisplayStep::FocusTabs: tab_->setFocus(); return;
  }
}

// An id passes through fixed stages: open edits are committed, commandStarting goes out,
// SettingsCommand may claim the id, and only then does the switch see it. A case in the switch for
// an id that SettingsCommand answers would not be reached.
void MainWindow::DlgProc(int id) {
  // An open edit belongs to the plan before any command acts on it; only the
  // edit commands work on the open editor itself.
  if (id != cmd::kEditCut && id != cmd::kEditCopy && id != cmd::kEditPaste && id != cmd::kEditDelete)
    CommitPendingEdits();
  emit commandStarting(id);
  // The destructor sends commandFinished on each return below, so the two signals stay paired
  // however a command leaves. A command started inside another one sends its pair between the
  // outer two. The window must still exist when the command returns.
  struct Finished {
    MainWindow* window;
    int id;
    ~Finished() { emit window->commandFinished(id); }
  } finished{this, id};
  SettingsVars& s = state_.settings;
  // An empty result passes the id on to the switch. Otherwise the steps run in list order, and an
  // empty status keeps whatever text they left.
  if (const auto result = SettingsCommand(id, s)) {
    // The status text comes after the steps, as the page switch needs its own.
    for (DisplayStep step : result->steps) ApplyDisplayStep(step);
    if (!result->status.empty()) SetStatus(result->status);
    return;
  }
  switch (id) {
    case cmd::kEnter:
      RebuildAll();
      return;

    case cmd::kClearHistory:
      // The list is cleared here only if RunRegistered returns false; a handler registered for
      // this id replaces that and has to do the clearing itself.
      if (!RunRegistered(id)) ClearHistory(state_.recentFiles);
      return;

    case cmd::kCopyChart:
      // The text is set after the handler has run, so it replaces a status the handler may have
      // set; if RunRegistered returns false the old text stays.
      if (RunRegistered(id)) SetStatus(status::kChartCopied);
      return;
    case cmd::kPrint:
      if (RunRegistered(id)) SetStatus(status::kChartPrinted);
      return;
    case cmd::kCopyDialog:
      CopyDialog();
      return;

    case cmd::kHelp:
      if (!RunRegistered(id) && !OnlineHelpUrl().empty()) dialogs_.OpenUrl(OnlineHelpUrl());
      return;
    case cmd::kEmailAuthor:
      if (!AuthorMailUrl().empty()) dialogs_.OpenUrl(AuthorMailUrl());
      return;
    case cmd::kAbout:
      About();
      return;

    case cmd::kTitleA:
      EditChartTitle("Advanced Graph Title", s.TitleA);
      return;
    case cmd::kTitleB:
      EditChartTitle("Basic Graph Title", s.TitleB);
      return;

    // PickColor writes straight into the setting, so the redraw that follows already uses the new
    // colour. It runs even if the colour is the same as before.
    case cmd::kColorBG: PickColor(s.cBG); DrawChart(); return;
    case cmd::kColorTitle: PickColor(s.cTitle); DrawChart(); return;
    case cmd::kColorAxisLines: PickColor(s.cAxisLines); DrawChart(); return;
    case cmd::kColorAxisLabels: PickColor(s.cAxisLabels); DrawChart(); return;
    case cmd::kColorPreBars: PickColor(s.cPreBars); DrawChart(); return;
    case cmd::kColorPostBars: PickColor(s.cPostBars); DrawChart(); return;
    case cmd::kColorLVlo: PickColor(s.cLVlo); RepaintResults(); return;
    case cmd::kColorLVhi: PickColor(s.cLVhi); RepaintResults(); return;
    // The number is the palette index handed to the hook, and it does not follow the order of the
    // cases: 3, 1, 2.
    case cmd::kColorPerCent: GridColorGroup(3, s.cPerCent); return;
    case cmd::kColorInc: GridColorGroup(1, s.cInc); return;
    case cmd::kColorExp: GridColorGroup(2, s.cExp); return;

    case cmd::kEditCut:
    case cmd::kEditCopy:
    case cmd::kEditPaste:
    case cmd::kEditDelete:
      EditCommand(id);
      return;

    default:
      // File commands, recent files, chart output, summary, grid, wizard,
      // update: whoever registered them. Other ids do nothing.
      RunRegistered(id);
      return;
  }
}

// The variable is a reference to the setting, so an accepted answer changes it in place. The box
// is given a point 100 to the right of and 100 below the frame's corner: a window at (40, 60)
// passes (140, 160).
void MainWindow::EditChartTitle(const char* title, std::string& variable) {
  const QPoint corner = frameGeometry().topLeft();
  const std::string answer =
      dialogs_.InputBox("", title, variable, corner.x() + 100, corner.y() + 100);
  if (answer.empty()) return;  // empty or Cancel: the title stays
  // A plain substr would count bytes and could end in the middle of a multi-byte character.
  variable = Utf8Prefix(answer, 255);
  DrawChart();
}

// Whatever SelectColor returns is stored, so for a cancelled choice to change nothing it has to
// hand back the colour it was given.
void MainWindow::PickColor(int32_t& colour) {
  colour = dialogs_.SelectColor(colour, state_.settings.CustomColors);
}

// A hook that is set replaces the default completely. The default skips a table that is not there,
// and update() only schedules the painting, so repeated calls can end in one repaint.
void MainWindow::RepaintResults() {
  if (hooks_.RepaintResults) {
    hooks_.RepaintResults();
    return;
  }
  for (int id : {cmd::kBasicResults, cmd::kAdvResults}) {
    if (QWidget* table = control(id)) table->update();
  }
}

void MainWindow::GridColorGroup(int paletteIndex, int32_t& colour) {
  PickColor(colour);
  hooks_.GridColorGroup(paletteIndex, colour);
}

// With the focus outside a line edit nothing is edited, yet cut, paste and delete still queue a
// recalculation. Copy changes no text and queues none.
void MainWindow::EditCommand(int id) {
  QLineEdit* edit = FocusedLineEdit();
  if (edit != nullptr) {
    switch (id) {
      case cmd::kEditCut: edit->cut(); break;
      case cmd::kEditCopy: edit->copy(); break;
      case cmd::kEditPaste: edit->paste(); break;
      // Clears the selection only; with none, the character after the cursor stays.
      case cmd::kEditDelete:
        if (edit->hasSelectedText()) edit->del();
        break;
      default: break;
    }
  }
  if (id != cmd::kEditCopy) PostRecalc();
}

void MainWindow::CopyDialog() {
  // No system Print Screen service here: the program copies the active window itself.
  QTimer::singleShot(250, this, [this] {
    // A modal dialog comes first. activeWindow() is null while another program has the focus,
    // hence the last fallback to this window.
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) window = QApplication::activeWindow();
    if (window == nullptr) window = this;
    QApplication::clipboard()->setImage(window->grab().toImage());
    if (playWave) playWave(QStringLiteral("xcamera"));
  });
}

}  // namespace fundscape
