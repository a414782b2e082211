// SPDX-License-Identifier: GPL-3.0-or-later
// Variants of the plan in the window: "Keep as Variant" (Settings popup, the
// Basic edit popup, Ctrl+B), "Compare Variants", and each variant's Show,
// Rename and Delete, each one step of the undo history. While comparing, the
// "Compare Variants" window holds the table (the plan on display first), the
// chart each variant's median line and the picked one's band; every plan runs
// in the background on the same paths, and an edit of the plan on display
// reruns that plan alone.
#pragma once

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jobs/qt/job_runner.h"
#include "sim/simulate.h"
#include "success/plan_compare.h"
#include "success/success_run.h"
#include "success/variant_layer.h"

class QComboBox;
class QTableWidget;
class QWidget;

namespace fundscape {

class FeatureHost;
class PlanController;

class VariantsFeature : public QObject {
  Q_OBJECT

 public:
  VariantsFeature(FeatureHost& window, PlanController& plan);
  ~VariantsFeature() override;

  bool Comparing() const { return compare_; }
  // The comparison's window and its table, made on the first comparison.
  QWidget* Panel() const { return panel_; }
  QTableWidget* Table() const { return table_; }
  QComboBox* BandChoice() const { return band_; }
  // What the chart shows; null while not comparing.
  const VariantsView* View() const;
  // Runs started so far, for tests and the benchmark: of the plan on display, of variants.
  int DisplayRuns() const { return displayRuns_; }
  int VariantRuns() const { return variantRuns_; }
  bool Running() const { return displayRunning_ || variantsRunning_; }
  const std::vector<ComparisonColumn>& Columns() const { return columns_; }

  void Keep();
  void Toggle();
  void Show(int index);
  void Rename(int index);
  void Delete(int index);
  void PickBand(int index);  // -1: none

  // Starts the runs whose plans changed since their results; `draw` redraws
  // the chart (a recalculation's own redraw follows anyway).
  void Refresh(bool draw = true);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Slot {
    std::string key;  // what the result was run for
    std::shared_ptr<const SimResult> result;
    std::optional<PlanFacts> facts;  // of the same plan, projected once
  };
  void Rebuild(bool draw = true);
  void ShowTable(const ComparisonTable& table);
  PlanKind OnDisplay() const;

  FeatureHost& window_;
  PlanController& plan_;
  SuccessWorkspaces workspaces_;  // declared before the runners, which go first
  JobRunner<SimResult> displayRunner_;
  JobRunner<std::vector<std::pair<std::size_t, SimResult>>> variantsRunner_;
  bool compare_ = false;
  Slot display_;
  std::vector<Slot> variants_;
  // What variants_ was keyed from: while these stand, no variant key is built again.
  std::vector<PlanVariant> keyedVariants_;
  std::string keyedContext_;
  std::vector<ComparisonColumn> columns_;
  VariantsView view_;
  int band_pick_ = -1;
  bool displayRunning_ = false, variantsRunning_ = false;
  int displayRuns_ = 0, variantRuns_ = 0;
  QWidget* panel_ = nullptr;
  QTableWidget* table_ = nullptr;
  QComboBox* band_ = nullptr;
};

// Registers the commands, the chart's layers and the listeners; the feature
// lives as long as the window, and its runs end with it. The caller places
// "Keep as Variant" in the Basic edit popup, after the undo history's items.
VariantsFeature& InstallVariantsFeature(FeatureHost& window, PlanController& plan);

}  // namespace fundscape
