// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and Redo of the plan in the main window: every change of the plan
// becomes one step of an undo stack, whichever path made it.
#pragma once

#include <QObject>
#include <QUndoStack>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/plan_history.h"

class QAction;
class QLineEdit;

namespace fundscape {

class GridWidget;
class FeatureHost;
class PlanController;

class PlanUndo final : public QObject {
  Q_OBJECT

 public:
  PlanUndo(FeatureHost& window, PlanController& plan, GridWidget& grid);
  ~PlanUndo() override;

  QUndoStack& Stack() { return stack_; }
  // Ctrl+Z and Ctrl+Shift+Z; also in the grid's menu and the edit popup.
  QAction* UndoAction() const { return undo_; }
  QAction* RedoAction() const { return redo_; }

  // Typing in an open cell or box goes first, then the last change of the plan.
  void Undo();
  void Redo();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class PlanCommand;

  // What runs between Begin and End is one change of `kind` (or named by
  // what changed); the outermost one counts.
  void Begin(std::optional<PlanChange> kind);
  void End();
  // What changed since the last step becomes one, unless a change is still running.
  void Record(std::optional<PlanChange> kind = std::nullopt);
  void StartNewHistory();
  // Puts one side of a step back and shows it where it was made.
  void Apply(const PlanStep& step, StepSide side);
  void ShowPage(int page);
  void UpdateActions();
  // A new step: the status bar's text about the change before goes, unless
  // this change wrote it (`before` is the text it started with).
  void Push(PlanStep step, const std::string& before);
  // The open line edit that takes an Undo or Redo key itself, or nullptr.
  QLineEdit* TypingTarget(bool redo) const;

  FeatureHost& window_;
  PlanController& plan_;
  GridWidget& grid_;
  PlanTracker tracker_;
  QUndoStack stack_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  struct Scope {
    std::optional<PlanChange> kind;
    GridPos cell;
    std::shared_ptr<AdvancedPlanRecord> savedBefore;  // for an example, which retakes the saved copy
  };
  Scope ScopeOf(std::optional<PlanChange> kind) const;
  std::vector<Scope> scopes_;
  std::string statusAtBegin_;
  std::string statusAtGridChange_;  // when the grid's last change of several cells began
  bool applying_ = false;
  std::shared_ptr<PlanUndo*> alive_ = std::make_shared<PlanUndo*>(this);
};

// After every feature that changes the plan; lives as long as the window.
PlanUndo& InstallPlanUndo(FeatureHost& window, PlanController& plan, GridWidget& grid);

}  // namespace fundscape
