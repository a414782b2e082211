// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plan_history.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "app/grid_actions.h"
#include "ui/command_ids.h"

namespace fundscape {

namespace {

// The twelve values of BasicPanelTexts by BasicField; the check box has no text.
constexpr std::string BasicPanelTexts::*kFieldTexts[kBasicFieldCount] = {
    &BasicPanelTexts::AgeNow,       &BasicPanelTexts::RetAge,      &BasicPanelTexts::CurrentNW,
    &BasicPanelTexts::PreSavings,   &BasicPanelTexts::PreInterest, &BasicPanelTexts::PreInflation,
    nullptr,                        &BasicPanelTexts::RetFixedNW,  &BasicPanelTexts::RetIncome,
    &BasicPanelTexts::RetExpenses,  &BasicPanelTexts::RetInterest, &BasicPanelTexts::RetInflation,
};

std::optional<BasicField> FirstDifferentField(const BasicPanelTexts& a, const BasicPanelTexts& b) {
  for (int i = 0; i < kBasicFieldCount; ++i) {
    const auto text = kFieldTexts[i];
    if (text == nullptr ? a.UseFixedNW != b.UseFixedNW : a.*text != b.*text) return static_cast<BasicField>(i);
  }
  return std::nullopt;
}

bool SameLine(const PlanLine& a, const PlanLine& b) { return std::memcmp(&a, &b, sizeof(PlanLine)) == 0; }

void ReadHeader(const BasicPlanRecord& B, BasicHeader& header) {
  std::memcpy(header.data(), reinterpret_cast<const unsigned char*>(&B) + kBasicHeaderFirst, header.size());
}

void WriteHeader(BasicPlanRecord& B, const BasicHeader& header) {
  std::memcpy(reinterpret_cast<unsigned char*>(&B) + kBasicHeaderFirst, header.data(), header.size());
}

std::string InRow(const GridPos& cell) { return " in Row " + std::to_string(cell.row); }

std::string RowText(const char* what, const GridPos& cell) { return std::string(what) + " Row " + std::to_string(cell.row); }

int PageOf(PlanChange kind) {
  switch (kind) {
    case PlanChange::EditBox:
    case PlanChange::FixedNW:
    case PlanChange::BasicWizard:
      return 1;
    case PlanChange::EditAssumptions:
    case PlanChange::KeepVariant:
    case PlanChange::ShowVariant:
    case PlanChange::RenameVariant:
    case PlanChange::DeleteVariant:
      return 0;  // the plan's as a whole: either page shows it
    default:
      return 2;
  }
}

// Changes keyed by where they are, so that a later step's after replaces an earlier one's.
template <class Change, class Key, class Same>
std::vector<Change> Merged(std::vector<Change> first, const std::vector<Change>& next, Key key, Same same) {
  std::map<decltype(key(first.front())), std::size_t> at;
  for (std::size_t i = 0; i < first.size(); ++i) at.emplace(key(first[i]), i);
  for (const Change& change : next) {
    const auto found = at.find(key(change));
    if (found == at.end()) {
      at.emplace(key(change), first.size());
      first.push_back(change);
    } else {
      first[found->second].after = change.after;
    }
  }
  std::erase_if(first, [&](const Change& c) { return same(c.before, c.after); });
  std::sort(first.begin(), first.end(), [&](const Change& a, const Change& b) { return key(a) < key(b); });
  return first;
}

}  // namespace

bool IsStepPress(PlanChange kind) {
  return kind == PlanChange::Raise || kind == PlanChange::Lower || kind == PlanChange::RaiseLower;
}

bool ReplacesPlan(PlanChange kind) {
  return kind == PlanChange::LoadExample1 || kind == PlanChange::LoadExample2 || kind == PlanChange::BasicWizard ||
         kind == PlanChange::AdvancedWizard;
}

std::optional<PlanChange> ChangeOfCommand(int id, bool basicOnDisplay) {
  switch (id) {
    case cmd::kClearPlan: return PlanChange::ClearAll;
    case cmd::kClearRow: return PlanChange::ClearRow;
    case cmd::kCutRow: return PlanChange::CutRow;
    case cmd::kPasteRow: return PlanChange::PasteRow;
    case cmd::kDeleteRow: return PlanChange::DeleteRow;
    case cmd::kInsertRow: return PlanChange::InsertRow;
    case cmd::kSort: return PlanChange::Sort;
    case cmd::kRaise: return PlanChange::Raise;
    case cmd::kLower: return PlanChange::Lower;
    case cmd::kWizard: return basicOnDisplay ? PlanChange::BasicWizard : PlanChange::AdvancedWizard;
    case cmd::kKeepVariant: return PlanChange::KeepVariant;
    default: break;
  }
  if (id >= cmd::kFirstShowVariant && id < cmd::kFirstShowVariant + kMaxVariants) return PlanChange::ShowVariant;
  if (id >= cmd::kFirstRenameVariant && id < cmd::kFirstRenameVariant + kMaxVariants) return PlanChange::RenameVariant;
  if (id >= cmd::kFirstDeleteVariant && id < cmd::kFirstDeleteVariant + kMaxVariants) return PlanChange::DeleteVariant;
  return std::nullopt;
}

std::optional<PlanChange> ChangeOfGridMenu(int position) {
  namespace a = grid_action;
  switch (position) {
    case a::kClearCell: return PlanChange::ClearCell;
    case a::kClearRow: return PlanChange::ClearRow;
    case a::kCutRow: return PlanChange::CutRow;
    case a::kPasteRow: return PlanChange::PasteRow;
    case a::kDeleteRow: return PlanChange::DeleteRow;
    case a::kInsertRow: return PlanChange::InsertRow;
    case a::kSort: return PlanChange::Sort;
    case a::kExample1: return PlanChange::LoadExample1;
    case a::kExample2: return PlanChange::LoadExample2;
    default: return std::nullopt;
  }
}

std::string BasicFieldText(const BasicPanelTexts& texts, BasicField field) {
  if (field == BasicField::UseFixedNW) return texts.UseFixedNW ? "1" : "0";
  return texts.*kFieldTexts[static_cast<int>(field)];
}

std::string ChangeColumnName(int col) {
  static constexpr const char* kNames[kGridCols] = {
      "Desc", "Age", "Int%", "Inf%", "Alt Inf%", "Lump Sum Income", "SocSec", "Work", "Other",
      "Lump Sum Expense", "Exp", "Alt Exp"};
  if (col < 1 || col > kGridCols) return "Cell";
  return kNames[col - 1];
}

std::string BasicFieldName(BasicField field) {
  static constexpr const char* kNames[kBasicFieldCount] = {
      "Current Age",      "Retirement Age",      "Current Net Worth",       "Monthly Savings",
      "Pre-Retirement Interest", "Pre-Retirement Inflation", "Fixed Retirement NW", "Fixed Retirement NW",
      "Monthly Income",   "Monthly Expenses",    "Retirement Interest",     "Retirement Inflation"};
  return kNames[static_cast<int>(field)];
}

std::string PlanStep::Text() const {
  const std::string column = ChangeColumnName(cell.col);
  switch (kind) {
    case PlanChange::EditCell: return "Edit " + column + InRow(cell);
    case PlanChange::EditCells: return "Edit Cells";
    case PlanChange::ClearCells:
      return cells.size() == 1 ? "Clear " + ChangeColumnName(cells.front().col) + " in Row " +
                                     std::to_string(cells.front().row)
                               : "Clear Cells";
    case PlanChange::PasteCells: return "Paste into Row " + std::to_string(cell.row);
    case PlanChange::ClearCell: return "Clear " + column + InRow(cell);
    case PlanChange::ClearRow: return RowText("Clear", cell);
    case PlanChange::CutRow: return RowText("Cut", cell);
    case PlanChange::PasteRow: return RowText("Paste", cell);
    case PlanChange::DeleteRow: return RowText("Delete", cell);
    case PlanChange::InsertRow: return RowText("Insert", cell);
    case PlanChange::Sort: return "Sort Advanced Plan";
    case PlanChange::ClearAll: return "Clear All Rows";
    case PlanChange::LoadExample1: return "Load Example 1";
    case PlanChange::LoadExample2: return "Load Example 2";
    case PlanChange::Raise: return "Raise " + column + InRow(cell);
    case PlanChange::Lower: return "Lower " + column + InRow(cell);
    case PlanChange::RaiseLower: return "Raise/Lower " + column + InRow(cell);
    case PlanChange::EditBox: return "Edit " + BasicFieldName(field.value_or(BasicField::AgeNow));
    case PlanChange::FixedNW:
      return basic && basic->textsAfter.UseFixedNW ? "Check Fixed Retirement NW" : "Uncheck Fixed Retirement NW";
    case PlanChange::BasicWizard: return "Basic Plan Wizard";
    case PlanChange::AdvancedWizard: return "Advanced Plan Wizard";
    case PlanChange::EditPlan: return "Edit Plan";
    case PlanChange::EditAssumptions: return "Edit Plan Assumptions";
    case PlanChange::KeepVariant: return "Keep as Variant";
    case PlanChange::ShowVariant: return "Show Variant";
    case PlanChange::RenameVariant: return "Rename Variant";
    case PlanChange::DeleteVariant: return "Delete Variant";
  }
  return "Edit Plan";
}

bool PlanStep::MergeWith(const PlanStep& next) {
  if (!IsStepPress(kind) || !IsStepPress(next.kind) || cell != next.cell || basic || next.basic || ext || next.ext)
    return false;
  cells = Merged(
      std::move(cells), next.cells, [](const CellChange& c) { return std::pair(c.row, c.col); },
      [](const std::string& a, const std::string& b) { return a == b; });
  lines = Merged(
      std::move(lines), next.lines, [](const LineChange& l) { return l.index; }, SameLine);
  if (kind != next.kind) kind = PlanChange::RaiseLower;
  return true;
}

PlanTracker::PlanTracker(PlanSources sources) : live_(sources) {
  last_.cells.resize(static_cast<std::size_t>(kGridRows * kGridCols));
  last_.stamps.resize(last_.cells.size());
  Capture(last_);
}

void PlanTracker::Capture(Image& image) const {
  std::size_t i = 0;
  for (int r = 1; r <= kGridRows; ++r) {
    for (int c = 1; c <= kGridCols; ++c, ++i) {
      image.cells[i] = live_.grid.CellText(r, c);
      image.stamps[i] = live_.grid.CellStamp(r, c);
    }
  }
  std::copy(std::begin(live_.A.Lines), std::end(live_.A.Lines), image.lines.begin());
  ReadHeader(live_.B, image.basic);
  image.texts = live_.panel;
  if (live_.ext != nullptr) image.ext = *live_.ext;
}

void PlanTracker::Reset() { Capture(last_); }

bool PlanTracker::HasChanges() const {
  BasicHeader header{};
  ReadHeader(live_.B, header);
  if (header != last_.basic || FirstDifferentField(live_.panel, last_.texts)) return true;
  if (live_.ext != nullptr && *live_.ext != last_.ext) return true;
  for (std::size_t i = 0; i < last_.lines.size(); ++i)
    if (!SameLine(live_.A.Lines[i], last_.lines[i])) return true;
  std::size_t i = 0;
  for (int r = 1; r <= kGridRows; ++r)
    for (int c = 1; c <= kGridCols; ++c, ++i)
      if (live_.grid.CellStamp(r, c) != last_.stamps[i] && live_.grid.CellText(r, c) != last_.cells[i]) return true;
  return false;
}

std::optional<PlanStep> PlanTracker::Take(std::optional<PlanChange> kind, GridPos cell,
                                          const AdvancedPlanRecord* savedBefore) {
  PlanStep step;
  std::size_t i = 0;
  for (int r = 1; r <= kGridRows; ++r) {
    for (int c = 1; c <= kGridCols; ++c, ++i) {
      const uint64_t stamp = live_.grid.CellStamp(r, c);
      if (stamp == last_.stamps[i]) continue;
      last_.stamps[i] = stamp;
      const std::string& now = live_.grid.CellText(r, c);
      if (now == last_.cells[i]) continue;
      step.cells.push_back({r, c, last_.cells[i], now});
      last_.cells[i] = now;
    }
  }
  for (std::size_t l = 0; l < last_.lines.size(); ++l) {
    if (SameLine(live_.A.Lines[l], last_.lines[l])) continue;
    step.lines.push_back({static_cast<int>(l), last_.lines[l], live_.A.Lines[l]});
    last_.lines[l] = live_.A.Lines[l];
  }
  BasicHeader header{};
  ReadHeader(live_.B, header);
  const std::optional<BasicField> field = FirstDifferentField(last_.texts, live_.panel);
  if (header != last_.basic || field) {
    step.basic = BasicChange{last_.basic, header, last_.texts, live_.panel};
    step.field = field;
    last_.basic = header;
    last_.texts = live_.panel;
  }
  if (live_.ext != nullptr && *live_.ext != last_.ext) {
    step.ext = ExtensionChange{last_.ext, *live_.ext};
    last_.ext = *live_.ext;
  }
  if (step.Empty()) return std::nullopt;
  if (savedBefore != nullptr && live_.savedA != nullptr && !SameBytes(*savedBefore, *live_.savedA))
    step.savedA = std::make_shared<const SavedCopyChange>(SavedCopyChange{*savedBefore, *live_.savedA});

  if (kind) {
    step.kind = *kind;
  } else if (step.ext && !step.field && step.cells.empty() && step.lines.empty()) {
    // The projection's totals in the Basic header follow the extension; no box changed.
    step.kind = PlanChange::EditAssumptions;
  } else if (step.basic && step.cells.empty() && step.lines.empty()) {
    step.kind = step.field == BasicField::UseFixedNW ? PlanChange::FixedNW : PlanChange::EditBox;
  } else if (!step.basic && step.cells.size() == 1) {
    step.kind = PlanChange::EditCell;
  } else if (!step.basic) {
    step.kind = PlanChange::EditCells;
  } else {
    step.kind = PlanChange::EditPlan;
  }
  step.page = step.kind == PlanChange::EditPlan ? 2 : PageOf(step.kind);
  // A committed cell is where it was typed, whichever cell is current by now.
  if (step.kind == PlanChange::EditCell && !step.cells.empty()) {
    step.cell = {step.cells.front().row, step.cells.front().col};
  } else {
    step.cell = cell;
  }
  return step;
}

void PlanTracker::Restore(const PlanStep& step, StepSide side) {
  const bool before = side == StepSide::Before;
  for (const CellChange& c : step.cells) {
    const std::string& text = before ? c.before : c.after;
    live_.grid.PutCell(c.row, c.col, text);
    const auto i = static_cast<std::size_t>((c.row - 1) * kGridCols + (c.col - 1));
    last_.cells[i] = text;
    last_.stamps[i] = live_.grid.CellStamp(c.row, c.col);
  }
  for (const LineChange& l : step.lines) {
    const PlanLine& line = before ? l.before : l.after;
    live_.A.Lines[l.index] = line;
    last_.lines[static_cast<std::size_t>(l.index)] = line;
  }
  if (step.savedA && live_.savedA != nullptr) {
    const AdvancedPlanRecord& from = before ? step.savedA->after : step.savedA->before;
    if (SameBytes(*live_.savedA, from)) *live_.savedA = before ? step.savedA->before : step.savedA->after;
  }
  if (step.ext && live_.ext != nullptr) {
    *live_.ext = before ? step.ext->before : step.ext->after;
    last_.ext = *live_.ext;
  }
  if (step.basic) {
    const BasicHeader& header = before ? step.basic->before : step.basic->after;
    WriteHeader(live_.B, header);
    live_.panel = before ? step.basic->textsBefore : step.basic->textsAfter;
    last_.basic = header;
    last_.texts = live_.panel;
  }
}

}  // namespace fundscape
