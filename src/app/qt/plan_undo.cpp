// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/plan_undo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QUndoCommand>

#include <algorithm>
#include <utility>

#include "app/recalculated.h"
#include "ui/status_texts.h"
#include "grid/qt/grid_widget.h"
#include "model/recalculation.h"
#include "ui/command_ids.h"
#include "ui/qt/basic_panel.h"
#include "app/qt/feature_host.h"
#include "ui/qt/plan_controller.h"

namespace fundscape {

namespace {

constexpr int kStepPressId = 1;  // merges a run of Raise and Lower presses

enum class UndoKey { None, Undo, Redo };

UndoKey UndoKeyOf(const QKeyEvent* key) {
  if (key->key() != Qt::Key_Z) return UndoKey::None;
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier) return UndoKey::Undo;
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) return UndoKey::Redo;
  return UndoKey::None;
}

int BoxIdOf(BasicField field) {
  static constexpr int kIds[kBasicFieldCount] = {
      panel::kAgeNow,     panel::kRetAge,      panel::kCurrentNW,  panel::kPreSavings,
      panel::kPreInterest, panel::kPreInflation, panel::kFixedNW,   panel::kRetFixedNW,
      panel::kRetIncome,  panel::kRetExpenses, panel::kRetInterest, panel::kRetInflation};
  return kIds[static_cast<int>(field)];
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The line edit a key for `object` reaches: an editable combo box passes its
// keys to its edit field without the application seeing them again.
QLineEdit* LineEditOf(QObject* object) {
  if (auto* combo = qobject_cast<QComboBox*>(object)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(object);
}

}  // namespace

// One step of the stack. It is pushed after its change was made, so its first
// redo has nothing to do.
class PlanCommand final : public QUndoCommand {
 public:
  PlanCommand(PlanUndo& owner, PlanStep step) : owner_(owner), step_(std::move(step)) { setText(Q(step_.Text())); }

  int id() const override { return IsStepPress(step_.kind) ? kStepPressId : -1; }

  bool mergeWith(const QUndoCommand* other) override {
    if (other->id() != id()) return false;
    if (!step_.MergeWith(static_cast<const PlanCommand*>(other)->step_)) return false;
    setText(Q(step_.Text()));
    if (step_.Empty()) setObsolete(true);
    return true;
  }

  void undo() override { owner_.Apply(step_, StepSide::Before); }
  void redo() override {
    if (pushed_) {
      pushed_ = false;
      return;
    }
    owner_.Apply(step_, StepSide::After);
  }

 private:
  PlanUndo& owner_;
  PlanStep step_;
  bool pushed_ = true;
};

PlanUndo::PlanUndo(FeatureHost& window, PlanController& plan, GridWidget& grid)
    : QObject(&window.widget()),
      window_(window),
      plan_(plan),
      grid_(grid),
      tracker_({window.state().B, window.state().A, grid.cells(), plan.ReadTexts(), &window.state().tempA,
                &window.state().ext}) {
  setObjectName(QStringLiteral("planUndo"));
  stack_.setUndoLimit(kPlanHistorySteps);

  undo_ = new QAction(tr("Undo"), &window.widget());
  undo_->setObjectName(QStringLiteral("undoAction"));
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  undo_->setShortcutContext(Qt::WindowShortcut);
  redo_ = new QAction(tr("Redo"), &window.widget());
  redo_->setObjectName(QStringLiteral("redoAction"));
  redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  redo_->setShortcutContext(Qt::WindowShortcut);
  window.widget().addAction(undo_);
  window.widget().addAction(redo_);
  connect(undo_, &QAction::triggered, this, &PlanUndo::Undo);
  connect(redo_, &QAction::triggered, this, &PlanUndo::Redo);
  connect(&stack_, &QUndoStack::indexChanged, this, &PlanUndo::UpdateActions);
  connect(&stack_, &QUndoStack::cleanChanged, this, &PlanUndo::UpdateActions);
  UpdateActions();

  if (QMenu* menu = grid.contextMenu()) {
    menu->addSeparator();
    menu->addAction(undo_);
    menu->addAction(redo_);
  }
  window.AddEditPopupActions({undo_, redo_});

  // Whatever path changed the plan, the change shows up here: a recalculation,
  // a committed cell, the end of a command or of a grid menu item.
  // The window's list outlives this when the window goes, and not when a test removes this.
  window.recalculated().Subscribe(recalc_order::kHistory, [alive = alive_](const PlanRecalculated&) {
    if (*alive != nullptr) (*alive)->Record();
  });
  connect(&plan, &PlanController::basicTextsRead, this, [this] { Record(); });
  connect(&plan, &PlanController::planLoaded, this, &PlanUndo::StartNewHistory);
  connect(&plan, &PlanController::planSaved, this, [this] {
    stack_.setClean();
    // A save asked for before an example loads: the example replaces that saved plan.
    if (!scopes_.empty() && scopes_.front().savedBefore) *scopes_.front().savedBefore = window_.state().tempA;
  });
  connect(&grid, &GridWidget::editStarting, this, [this] {
    switch (grid_.LastUserChange()) {
      case GridWidget::UserChange::Edit: Begin(std::nullopt); return;
      case GridWidget::UserChange::Clear: Begin(PlanChange::ClearCells); return;
      case GridWidget::UserChange::Paste: Begin(PlanChange::PasteCells); return;
    }
  });
  connect(&grid, &GridWidget::editFinished, this, &PlanUndo::End);
  connect(&grid, &GridWidget::userChangeStarting, this, [this] { statusAtGridChange_ = window_.StatusText(); });
  window.OnCommand(
      *this, [this](int id) { Begin(ChangeOfCommand(id, window_.state().settings.BasicCalc == 1)); },
      [this](int) { End(); });
  connect(&grid, &GridWidget::menuStarting, this, [this](int position) { Begin(ChangeOfGridMenu(position)); });
  connect(&grid, &GridWidget::menuFinished, this, [this](int) { End(); });

  qApp->installEventFilter(this);
}

PlanUndo::~PlanUndo() {
  qApp->removeEventFilter(this);
  *alive_ = nullptr;
  // The window may be half gone: the stack's last signals must not reach it.
  QObject::disconnect(&stack_, nullptr, this, nullptr);
  stack_.clear();
}

PlanUndo::Scope PlanUndo::ScopeOf(std::optional<PlanChange> kind) const {
  Scope scope{kind, grid_.GridCurrentCell(), nullptr};
  if (kind == PlanChange::LoadExample1 || kind == PlanChange::LoadExample2)
    scope.savedBefore = std::make_shared<AdvancedPlanRecord>(window_.state().tempA);
  return scope;
}

void PlanUndo::Begin(std::optional<PlanChange> kind) {
  if (!scopes_.empty()) {
    // Inside another command: that one is the change, unless it was none of the plan's.
    if (!scopes_.front().kind && kind) scopes_.front() = ScopeOf(kind);
    scopes_.push_back({});
    return;
  }
  statusAtBegin_ = grid_.EndingUserChange() ? statusAtGridChange_ : window_.StatusText();
  scopes_.push_back(ScopeOf(kind));
}

void PlanUndo::End() {
  if (scopes_.empty()) return;
  const Scope outer = scopes_.front();
  scopes_.pop_back();
  if (!scopes_.empty() || applying_) return;
  if (std::optional<PlanStep> step = tracker_.Take(outer.kind, outer.cell, outer.savedBefore.get()))
    Push(std::move(*step), statusAtBegin_);
}

void PlanUndo::Record(std::optional<PlanChange> kind) {
  if (applying_ || !scopes_.empty()) return;
  if (std::optional<PlanStep> step = tracker_.Take(kind, grid_.GridCurrentCell()))
    Push(std::move(*step), window_.StatusText());
}

void PlanUndo::Push(PlanStep step, const std::string& before) {
  stack_.push(new PlanCommand(*this, std::move(step)));
  const std::string now = window_.StatusText();
  if (now == before && status::AboutLastChange(now)) window_.SetStatus("");
}

void PlanUndo::StartNewHistory() {
  stack_.clear();
  tracker_.Reset();
}

void PlanUndo::UpdateActions() {
  undo_->setEnabled(stack_.canUndo());
  undo_->setText(stack_.canUndo() ? tr("Undo %1").arg(stack_.undoText()) : tr("Undo"));
  redo_->setEnabled(stack_.canRedo());
  redo_->setText(stack_.canRedo() ? tr("Redo %1").arg(stack_.redoText()) : tr("Redo"));
}

QLineEdit* PlanUndo::TypingTarget(bool redo) const {
  QLineEdit* line = LineEditOf(QApplication::focusWidget());
  if (line == nullptr || line->isReadOnly() || line->window() != &window_.widget()) return nullptr;
  // Redo while typing stays in the edit: a step redone under it would be
  // overwritten when the edit is taken.
  const bool takes = redo ? line->isRedoAvailable() || line->isUndoAvailable() : line->isUndoAvailable();
  return takes ? line : nullptr;
}

void PlanUndo::Undo() {
  if (QLineEdit* line = TypingTarget(false)) {
    line->undo();
    return;
  }
  // An open cell with nothing typed left to undo holds the cell's own text.
  grid_.CancelEdit();
  window_.CommitPendingEdits();
  Record();
  if (stack_.canUndo()) stack_.undo();
}

void PlanUndo::Redo() {
  if (QLineEdit* line = TypingTarget(true)) {
    line->redo();
    return;
  }
  grid_.CancelEdit();
  window_.CommitPendingEdits();
  Record();
  if (stack_.canRedo()) stack_.redo();
}

bool PlanUndo::eventFilter(QObject* watched, QEvent* event) {
  const bool shortcut = event->type() == QEvent::ShortcutOverride;
  if (!shortcut && event->type() != QEvent::KeyPress) return false;
  QLineEdit* line = LineEditOf(watched);
  if (line == nullptr || line->window() != &window_.widget()) return false;
  const UndoKey key = UndoKeyOf(static_cast<QKeyEvent*>(event));
  if (key == UndoKey::None) return false;
  if (TypingTarget(key == UndoKey::Redo) != line) {
    // Not accepted: the window's Undo or Redo runs, past the edit's own use of the key.
    return shortcut;
  }
  if (shortcut) {
    event->accept();
    return true;
  }
  if (key == UndoKey::Undo) {
    line->undo();
  } else {
    line->redo();
  }
  return true;
}

void PlanUndo::ShowPage(int page) {
  SettingsVars& s = window_.state().settings;
  if (page == 0 || ((s.BasicCalc == 1) == (page == 1) && window_.SelectedTab() == page)) return;
  s.BasicCalc = page == 1 ? 1 : 0;
  window_.SelectTab(page);
  window_.SetMenus();
  window_.ResizeWindow();
}

void PlanUndo::Apply(const PlanStep& step, StepSide side) {
  applying_ = true;
  ShowPage(step.page);
  tracker_.Restore(step, side);
  AppState& state = window_.state();
  const ResultsOptions view = ResultsOptionsOf(state.settings);
  // The records hold what the step put back: project them as they are, since
  // reading the boxes again could round a value that came from a file.
  std::optional<BasicRecalculation> basic;
  std::optional<AdvancedRecalculation> advanced;
  if (step.basic) plan_.ShowPanelTexts(BasicPanelTexts(plan_.ReadTexts()));
  // The extension counts for both plans.
  if (step.basic || step.ext) basic = RecalculateBasic(state.B, nullptr, view, TermsOf(state.ext));
  if (!step.cells.empty() || !step.lines.empty() || step.ext)
    advanced = RecalculateAdvanced(state.A, nullptr, view, TermsOf(state.ext));
  plan_.Recalculated({basic ? &*basic : nullptr, advanced ? &*advanced : nullptr, true, ReplacesPlan(step.kind)});

  if (step.page == 2) {
    if (step.cell.row > 0) grid_.SetCurrentCell(step.cell.row, std::max(1, step.cell.col));
    grid_.setFocus(Qt::OtherFocusReason);
  } else if (step.field) {
    if (QWidget* box = plan_.Panel().Control(BoxIdOf(*step.field))) box->setFocus(Qt::OtherFocusReason);
  }
  window_.SetStatus((side == StepSide::Before ? "  Undone: " : "  Redone: ") + step.Text());
  applying_ = false;
}

PlanUndo& InstallPlanUndo(FeatureHost& window, PlanController& plan, GridWidget& grid) {
  return *new PlanUndo(window, plan, grid);
}

}  // namespace fundscape
