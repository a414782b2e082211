// SPDX-License-Identifier: GPL-3.0-or-later
// What the plan procedures see of the main window: the Basic panel, the two
// results tables, the title, the status bar, the chart and the grid.
#pragma once

#include <QObject>

#include "model/basic_inputs.h"
#include "app/plan_window.h"
#include "ui/qt/results_view.h"

namespace fundscape {

class BasicPanel;
class MainWindow;
struct AppState;

class QtPlanWindow final : public QObject, public PlanWindow {
  Q_OBJECT

 public:
  // CreateListViews and CreateBasicPanel on the window's pages.
  explicit QtPlanWindow(MainWindow& window);

  MainWindow& Window() { return window_; }
  BasicPanel& Panel() { return *panel_; }
  ResultsView& BasicResults() { return *basicResults_; }
  ResultsView& AdvancedResults() { return *advancedResults_; }

  // The recalculation pipeline for the plan on display.
  void RebuildAll();
  int RebuildCount() const { return rebuilds_; }  // how often it ran, for tests

  // The panel's box texts and check box as they stand, and showing new ones
  // without reading them into the record.
  BasicPanelTexts PanelTexts() const;
  void ShowPanelTexts(const BasicPanelTexts& texts);

  // The panel's boxes into the Basic record, corrected, corrections shown.
  void GetBasicInputs();
  // Leaving a field of the panel, and the Basic steps of the pipeline for
  // text still in the panel while the Advanced Plan is on display.
  void LeaveBasicField();
  void TakeBasicPanelText();
  // The two Then boxes from the record's derived values.
  void ShowThenTexts();

  // Refills of a table; Keep after a recalculation of the same plan.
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
  void LoadBasicResults() override { LoadBasicResults(ResultsView::Placement::Top); }
  void LoadAdvancedResults() override { LoadAdvancedResults(ResultsView::Placement::Top); }
  void GridRepaint() override;
  void DrawChart() override;
  void CommitPendingEdits() override;
  // The Basic panel's share of the commit-pending-edits step.
  void TakeFocusedFieldText();

 private:
  AppState& state_;
  MainWindow& window_;
  BasicPanel* panel_ = nullptr;
  ResultsView* basicResults_ = nullptr;
  ResultsView* advancedResults_ = nullptr;
  int rebuilds_ = 0;
};

}  // namespace fundscape
