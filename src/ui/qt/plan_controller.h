// SPDX-License-Identifier: GPL-3.0-or-later
// What the plan procedures see of the main window: the Basic panel, the two
// results tables, the title, the status bar, the chart and the grid.
#pragma once

#include <QObject>

#include "app/plan_window.h"
#include "model/basic_inputs.h"
#include "model/recalculation.h"
#include "ui/qt/results_view.h"

namespace fundscape {

class BasicPanel;
class MainWindow;
struct AppState;

class PlanController final : public QObject, public PlanWindow {
  Q_OBJECT

 public:
  // CreateListViews and CreateBasicPanel on the window's pages.
  explicit PlanController(MainWindow& window);

  MainWindow& Window() { return window_; }
  BasicPanel& Panel() { return *panel_; }
  ResultsView& BasicResults() { return *basicResults_; }
  ResultsView& AdvancedResults() { return *advancedResults_; }

  int RebuildCount() const { return rebuilds_; }  // how often it ran, for tests

  // The panel's box texts and check box as they stand, and showing new ones
  // without reading them into the record.
  BasicPanelTexts PanelTexts() const;
  void ShowPanelTexts(const BasicPanelTexts& texts);
  // The panel's texts as last read into the record or shown from it; what
  // the plan holds, unlike text still being typed.
  BasicPanelTexts& ReadTexts() { return readTexts_; }

  // The texts GetBasicInputs rewrote, into their boxes; the panel counts as read.
  void ShowCorrections(const BasicPanelTexts& texts, uint32_t corrected);
  // Leaving a field of the panel, and the Basic steps of the pipeline for
  // text still in the panel while the Advanced Plan is on display.
  void LeaveBasicField();
  void TakeBasicPanelText();
  // A recalculation's texts into the tables (and the Then boxes); Keep after
  // a recalculation of the same plan.
  void ShowBasicResults(const BasicRecalculation& basic, ResultsView::Placement placement);
  void ShowAdvancedResults(const AdvancedRecalculation& advanced, ResultsView::Placement placement);
  // Refills of a table from the record as it stands (a display option changed).
  void LoadBasicResults(ResultsView::Placement placement);
  void LoadAdvancedResults(ResultsView::Placement placement);

  // The Advanced table's headings and widths for "SmallHeaders".
  void SetListView();
  void ShowTipControls();
  void RepaintResults();

  // PlanWindow.
  void SetTitle(const std::string& title) override;
  void SetStatus(const std::string& text) override;
  void LoadBasicInputs() override;
  void Recalculated(const PlanRecalculated& what) override;
  void RebuildAll() override;
  // The same, for a plan that replaced the one on display.
  void RebuildReplaced();
  void CommitPendingEdits() override;
  std::vector<std::string> ResultsAgeTexts() const override;
  void SelectResultsRows(const std::vector<int>& rows) override;
  void PlanLoaded() override { emit planLoaded(); }
  void PlanSaved() override { emit planSaved(); }
  // The Basic panel's share of the commit-pending-edits step.
  void TakeFocusedFieldText();

 signals:
  // The Basic boxes were read while the Advanced Plan is on display, which
  // tells no one through the window's recalculated().
  void basicTextsRead();
  void planLoaded();
  void planSaved();

 private:
  void Rebuild(bool replaced);
  AppState& state_;
  MainWindow& window_;
  BasicPanel* panel_ = nullptr;
  ResultsView* basicResults_ = nullptr;
  ResultsView* advancedResults_ = nullptr;
  int rebuilds_ = 0;
  BasicPanelTexts readTexts_;
};

}  // namespace fundscape
