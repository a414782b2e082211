// SPDX-License-Identifier: GPL-3.0-or-later
// "Plan Assumptions": the plan's stock share by age (a table, a glide path
// and a preview of the line), its fees, how each kind of income keeps pace,
// and how the success rate judges it. OK takes the boxes only when every one
// is valid; Cancel leaves the plan as it was.
#pragma once

#include <QDialog>
#include <QWidget>
#include <vector>

#include "platform/qt/refusal_line.h"
#include "model/plan_extension.h"
#include "ui/plan_assumptions_form.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace fundscape {

// The stock share by age as a line, 0 to 100 % over ages 0 to 100.
class AllocationPreview : public QWidget {
  Q_OBJECT

 public:
  explicit AllocationPreview(QWidget* parent = nullptr);
  void SetShares(std::vector<double> shares);
  const std::vector<double>& shares() const { return shares_; }
  QSize sizeHint() const override { return {260, 90}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<double> shares_;  // by age 0..100
};

class PlanAssumptionsDialog : public QDialog {
  Q_OBJECT

 public:
  PlanAssumptionsDialog(const PlanExtension& ext, int retAge, QWidget* parent = nullptr);

  // The accepted values; the ones given while the dialog has not been accepted.
  const PlanExtension& extension() const { return ext_; }

  // The boxes, for keyboard and tests.
  QTableWidget* allocation() const { return table_; }
  QLineEdit* box(AssumptionsField field) const;
  QComboBox* pace(AssumptionsField field) const;
  QLineEdit* glideBox(int i) const { return glide_[i]; }  // from age, from %, to age, to %
  QPushButton* glideButton() const { return glideButton_; }
  QPushButton* restoreDefaults() const { return restore_; }
  AllocationPreview* preview() const { return preview_; }
  QLabel* problem() const { return refusal_.label(); }
  QComboBox* rule() const { return rule_; }
  QLineEdit* ruleParam(int i) const { return ruleParams_[static_cast<std::size_t>(i)]; }  // SpendingParams()' order

  void accept() override;

 private:
  struct PaceBoxes {
    QComboBox* pace = nullptr;
    QLineEdit* pct = nullptr;
  };
  void Show(const AssumptionsForm& form);
  AssumptionsForm Read() const;
  void UpdatePreview();
  void ShowRuleParams();
  void ShowProblem(const std::string& reason, QWidget* focus);
  const PaceBoxes& PaceOf(AssumptionsField field) const;

  PlanExtension ext_;
  int retAge_;
  QTableWidget* table_ = nullptr;
  QLineEdit* stocks_ = nullptr;
  QLineEdit* stocksInRetirement_ = nullptr;
  QLineEdit* glide_[4] = {};
  QPushButton* glideButton_ = nullptr;
  AllocationPreview* preview_ = nullptr;
  QLineEdit* fee_ = nullptr;
  PaceBoxes socSec_, work_, other_, basicIncome_;
  QLineEdit* successAge_ = nullptr;
  QLineEdit* floor_ = nullptr;
  QLineEdit* target_ = nullptr;
  QComboBox* rule_ = nullptr;
  QFormLayout* ruleForm_ = nullptr;
  std::vector<QLineEdit*> ruleParams_;
  QLineEdit* minSpending_ = nullptr;
  RefusalLine refusal_{this};
  QPushButton* restore_ = nullptr;
};

}  // namespace fundscape
