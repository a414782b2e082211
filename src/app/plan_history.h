// SPDX-License-Identifier: GPL-3.0-or-later
// The plan's undo history in plain data: what one change of the plan holds
// (the grid cells, plan lines, Basic fields and Basic box texts before and
// after), its text, how Raise and Lower runs merge, and how a step is put back.
// The window keeps the steps in its undo stack; nothing here knows a widget.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/grid_cells.h"
#include "model/basic_inputs.h"
#include "model/plan_extension.h"
#include "model/plan_records.h"

namespace fundscape {

// Enough for a long session; each step keeps only what it changed.
inline constexpr int kPlanHistorySteps = 200;

// What the user did. Unnamed changes (a box left, a cell committed) are named
// by what changed.
enum class PlanChange {
  EditCell,    // one committed grid cell
  EditCells,   // several cells in one go, or lines and cells together
  ClearCells,  // the Delete key on the grid
  PasteCells,  // a block pasted into the grid
  ClearCell,   // "Clear Cell"
  ClearRow,
  CutRow,
  PasteRow,
  DeleteRow,
  InsertRow,
  Sort,
  ClearAll,
  LoadExample1,
  LoadExample2,
  Raise,
  Lower,
  RaiseLower,  // a run of Raise and Lower presses on one cell
  EditBox,     // a Basic box left with a new value
  FixedNW,     // the "Fixed Retirement NW:" check box
  BasicWizard,
  AdvancedWizard,
  EditPlan,    // Basic and Advanced inputs at once
  EditAssumptions,  // the plan's extension ("Plan Assumptions ...")
  KeepVariant,      // the plan on display kept as a variant
  ShowVariant,      // a variant made the plan on display
  RenameVariant,
  DeleteVariant,
};

// A change that puts another plan in place of the one shown (an example, a wizard).
bool ReplacesPlan(PlanChange kind);

// The Basic panel's values in the order of BasicPanelTexts.
enum class BasicField {
  AgeNow, RetAge, CurrentNW, PreSavings, PreInterest, PreInflation, UseFixedNW,
  RetFixedNW, RetIncome, RetExpenses, RetInterest, RetInflation,
};
inline constexpr int kBasicFieldCount = 12;

// The record bytes a Basic change restores: everything before the projection
// table but ChangedFlag, which belongs to the file commands.
inline constexpr std::size_t kBasicHeaderFirst = 4;
inline constexpr std::size_t kBasicHeaderEnd = 172;
using BasicHeader = std::array<unsigned char, kBasicHeaderEnd - kBasicHeaderFirst>;

// Where the plan lives while it is edited: the two records, the grid (newer
// than the Advanced record between an edit and its reading) and the Basic
// boxes as they were last read or shown.
struct PlanSources {
  BasicPlanRecord& B;
  AdvancedPlanRecord& A;
  GridData& grid;
  BasicPanelTexts& panel;
  // The Advanced Plan's saved copy, which loading an example retakes.
  AdvancedPlanRecord* savedA = nullptr;
  // The plan's extension; nullptr leaves it out of the history.
  PlanExtension* ext = nullptr;
};

struct CellChange {
  int row = 0;
  int col = 0;
  std::string before;
  std::string after;
};

struct LineChange {
  int index = 0;
  PlanLine before{};
  PlanLine after{};
};

struct BasicChange {
  BasicHeader before{};
  BasicHeader after{};
  BasicPanelTexts textsBefore;
  BasicPanelTexts textsAfter;
};

// An example counts as the unchanged Advanced Plan: its step takes the saved
// copy with it, as long as no save has taken a newer one since.
struct SavedCopyChange {
  AdvancedPlanRecord before{};
  AdvancedPlanRecord after{};
};

struct ExtensionChange {
  PlanExtension before;
  PlanExtension after;
};

enum class StepSide { Before, After };

struct PlanStep {
  PlanChange kind = PlanChange::EditPlan;
  int page = 2;      // 1: Basic, 2: Advanced, 0: either; shown when the step is undone or redone
  GridPos cell{};    // the Advanced page's cell the change was made at
  std::optional<BasicField> field;  // the Basic value it was made in
  std::vector<CellChange> cells;    // row by row, column by column
  std::vector<LineChange> lines;
  std::optional<BasicChange> basic;
  std::shared_ptr<const SavedCopyChange> savedA;
  std::optional<ExtensionChange> ext;

  bool Empty() const { return cells.empty() && lines.empty() && !basic && !ext; }
  // "Cut Row 5", "Edit Work in Row 10", "Edit Monthly Savings".
  std::string Text() const;
  // Takes `next` into this step when both are Raise or Lower presses on the
  // same cell; the cells and lines keep this step's before and take next's
  // after. What ends as before == after drops out (Empty() then may hold).
  bool MergeWith(const PlanStep& next);
};

// The change a command id makes to the plan, if any (the Wizard's follows the
// plan on display), and the one a grid context-menu item makes, by position.
std::optional<PlanChange> ChangeOfCommand(int id, bool basicOnDisplay);
std::optional<PlanChange> ChangeOfGridMenu(int position);
// Raise and Lower presses, which merge into a run.
bool IsStepPress(PlanChange kind);

// The name of a grid column (1..12) and of a Basic value in a step's text.
std::string ChangeColumnName(int col);
std::string BasicFieldName(BasicField field);
// The field of a Basic value as BasicPanelTexts holds it.
std::string BasicFieldText(const BasicPanelTexts& texts, BasicField field);

// Keeps the plan as the last step left it and turns what changed since into a step.
class PlanTracker {
 public:
  explicit PlanTracker(PlanSources sources);

  // New, Open, start-up: the plan as it stands starts a new history.
  void Reset();

  // What changed since the last step, as one step of `kind` (or a kind named
  // by what changed) made at `cell`; nothing when nothing changed. The plan as
  // it stands is then the last step's.
  // `savedBefore`: the saved copy as it stood before the change, for a change
  // that may retake it (an example).
  std::optional<PlanStep> Take(std::optional<PlanChange> kind = std::nullopt, GridPos cell = {},
                               const AdvancedPlanRecord* savedBefore = nullptr);

  // Whether something changed since the last step.
  bool HasChanges() const;

  // Puts one side of `step` back into the plan: cells into the grid, lines
  // and fields into the records, box texts into the panel's texts (which the
  // caller then shows). The projections are the caller's to run.
  void Restore(const PlanStep& step, StepSide side);

 private:
  struct Image {
    std::vector<std::string> cells;  // kGridRows x kGridCols, row by row
    std::vector<uint64_t> stamps;    // a cell whose stamp is the same holds the same text
    std::array<PlanLine, 101> lines{};
    BasicHeader basic{};
    BasicPanelTexts texts;
    PlanExtension ext;
  };
  void Capture(Image& image) const;

  PlanSources live_;
  Image last_;
};

}  // namespace fundscape
