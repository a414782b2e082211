// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/grid_window.h"

#include "grid/advanced_grid.h"
#include "app/grid_actions.h"
#include "grid/grid_help.h"
#include "grid/qt/grid_widget.h"
#include "app/file_commands.h"
#include "ui/command_ids.h"
#include "app/qt/feature_host.h"
#include "ui/qt/main_window.h"

namespace fundscape {

namespace {

// The group colours follow the settings, which are read after the grid is made.
void ColourFromSettings(GridData& cells, const SettingsVars& s) {
  // Runs at each GridRepaint hook, and so after each recalculation: with all three group colours
  // already equal to the settings, the columns are left alone. One differing colour is enough to
  // colour them anew.
  if (cells.PaletteColour(kPercentGroup.paletteIndex) == s.cPerCent &&
      cells.PaletteColour(kIncomeGroup.paletteIndex) == s.cInc &&
      cells.PaletteColour(kExpenseGroup.paletteIndex) == s.cExp)
    return;
  ColorColumns(cells, s);
}

}  // namespace

GridWidget& InstallGridWindow(FeatureHost& window, PlanWindow& plan, QWidget* tabBefore) {
  AppState& state = window.state();

  // CreateGrid.
  GRID_INIT();
  // The Advanced page is the Qt parent and owns the grid; callers of this function get a reference
  // they must not delete.
  auto* grid = new GridWidget(AdvancedGridCreationString(), window.advancedPage());
  grid->setObjectName(QStringLiteral("grid517"));
  grid->setAccessibleName(QObject::tr("Advanced Plan"));
  grid->setGeometry(0, 5, 100, 100);
  grid->cells().GridSetShade(kGridShade);
  grid->setFont(window.fonts().regular);
  // Uses whatever the settings hold at this moment; the GridRepaint hook below catches up once
  // they have been read.
  ColorColumns(grid->cells(), state.settings);
  grid->GridRepaint();
  window.AttachControl(cmd::kGrid, grid);
  if (tabBefore != nullptr) QWidget::setTabOrder(grid, tabBefore);

  // The plan's lines live in the grid while it exists.
  state.grid = &grid->cells();
  AppState* s = &state;
  // The signal comes when the widget's own part is already destroyed, so the lambda touches only
  // the state and points it back at `memoryGrid`, leaving no dangling pointer. The state must
  // outlive the grid, as it does in main, where it is declared before the window.
  QObject::connect(grid, &QObject::destroyed, [s] { s->grid = &s->memoryGrid; });

  PlanWindow* host = &plan;
  FeatureHost* w = &window;
  // Captures plain pointers by value, because the handlers that copy `act` run long after this
  // function's locals are gone.
  auto act = [s, grid, host](int action) { GridAction(*s, grid->cells(), *host, action); };

  FeatureHost::Hooks& hooks = window.hooks();
  hooks.GridRepaint.Set([s, grid] {
    ColourFromSettings(grid->cells(), s->settings);
    grid->GridRepaint();
  });
  // Changes the grid's palette, not the settings. The next GridRepaint compares the two again, so
  // a colour that is not in the settings as well sets off ColorColumns.
  hooks.GridColorGroup.Set([grid](int paletteIndex, int32_t colour) {
    ColorGroup(grid->cells(), paletteIndex, colour);
    grid->GridRepaint();
  });
  window.AddPendingEditCommit([grid] { grid->CommitEdit(); });
  // A recalculation shows the lines as read (recalc_order::kGrid).
  window.recalculated().Subscribe(recalc_order::kGrid, [w](const PlanRecalculated&) { w->hooks().GridRepaint(); });
  // `text` goes in as typed and comes out as CheckAdvancedCell returns it, so the stored text may
  // differ from the typed one. A refusal returns false and puts its reason in the status line. The
  // check depends on the column alone; the row is ignored.
  grid->SetCommitFilter([w](int, int col, std::string& text) {
    CellCommit commit = CheckAdvancedCell(col, text);
    if (!commit.accepted) {
      w->SetStatus(commit.refusal);
      return false;
    }
    text = std::move(commit.text);
    return true;
  });

  // A button or key may arrive while a cell is being edited: the edit counts first.
  using After = FeatureHost::AfterCommand;
  // Pairs the window's command ids with the grid's action numbers; `after` is what the window is
  // asked to do following the handler. Sorting and Go To Year ask for no recalculation.
  const struct {
    int id;
    int action;
    After after;
  } commands[] = {
      {cmd::kClearPlan, grid_action::kClearAll, After::Recalculate},
      {cmd::kClearRow, grid_action::kClearRow, After::Recalculate},
      {cmd::kCutRow, grid_action::kCutRow, After::Recalculate},
      {cmd::kCopyRow, grid_action::kCopyRow, After::Recalculate},
      {cmd::kPasteRow, grid_action::kPasteRow, After::Recalculate},
      {cmd::kDeleteRow, grid_action::kDeleteRow, After::Recalculate},
      {cmd::kInsertRow, grid_action::kInsertRow, After::Recalculate},
      {cmd::kSort, grid_action::kSort, After::Nothing},
      {cmd::kGoTo, grid_action::kGoToYear, After::Nothing},
  };
  for (const auto& c : commands) {
    // Copied out because `c` refers into a local array that no longer exists when the handler
    // runs.
    const int action = c.action;
    window.RegisterCommand(c.id, [grid, act, action] {
      grid->CommitEdit();
      act(action);
    }, c.after);
  }
  // Both commands share ChangeValue and differ only in the sign of the step: Raise passes +1,
  // Lower -1.
  for (const int id : {cmd::kRaise, cmd::kLower}) {
    const int step = id == cmd::kRaise ? +1 : -1;
    window.RegisterCommand(id, [grid, step] {
      grid->CommitEdit();
      ChangeValue(grid->cells(), step);
    }, After::Recalculate);
  }
  // Only shows help, so an open cell edit is left as it is.
  window.RegisterCommand(cmd::kGridInfo, [w] { ShowGridHelp(w->dialogs()); });

  // The menu position is passed on unchanged as the action number, so the order of the context
  // menu and the grid_action values must agree. Moving a menu item without its number would run a
  // different action.
  QObject::connect(grid, &GridWidget::menuChosen, grid, [w, host, act](int position) {
    // An example replaces the Advanced Plan: unsaved lines are offered for saving first.
    if (position == grid_action::kExample1 || position == grid_action::kExample2) {
      // Leaving here keeps the present lines, since the example is loaded only by the `act` call
      // below.
      if (!MayReplaceAdvancedPlan(w->state(), *host, w->dialogs(), w->paths())) return;
    }
    act(position);
  });
  // Connected before PlanUndo connects its End to the same signal, because the grid is installed
  // first. Qt calls slots in the order of connection, so the changed cell is dealt with before the
  // undo step is taken.
  QObject::connect(grid, &GridWidget::editFinished, grid,
                   [s, grid, host] { AdvancedCellChanged(*s, grid->cells(), *host); });
  return *grid;
}

GridWidget* FindGridWindow(MainWindow& window) {
  // qobject_cast gives nullptr both for a missing control and for one of another type.
  return qobject_cast<GridWidget*>(window.control(cmd::kGrid));
}

}  // namespace fundscape
