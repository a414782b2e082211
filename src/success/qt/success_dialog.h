// SPDX-License-Identifier: GPL-3.0-or-later
// "Success Rate Settings": how the success rate is computed: the method, the
// volatility, the varying inflation, the paths, the solve and the returns file. OK takes the boxes only when
// every one is valid, Cancel leaves the settings as they were.
#pragma once

#include <QDialog>
#include "platform/qt/refusal_line.h"
#include "storage/success_settings.h"
#include "success/success_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fundscape {

class SuccessDialog : public QDialog {
  Q_OBJECT

 public:
  SuccessDialog(const SuccessSettings& settings, SuccessDialogContext context, QWidget* parent = nullptr);

  // The accepted settings; the ones given while the dialog has not been accepted.
  const SuccessSettings& settings() const { return settings_; }

  // The boxes, for keyboard and tests; nullptr for a value the plan holds.
  QComboBox* method() const { return method_; }
  QLineEdit* box(SuccessField field) const;
  QCheckBox* varyInflation() const { return varyInflation_; }
  QCheckBox* solve() const { return solve_; }
  QPushButton* restoreDefaults() const { return restore_; }
  QLabel* problem() const { return refusal_.label(); }
  QLabel* inflationHint() const { return inflationHint_; }

  void accept() override;

 private:
  void Show(const SuccessForm& form);
  SuccessForm Read() const;
  void MethodChanged();
  void UpdateVolatilityHint();

  SuccessSettings settings_;
  SuccessDialogContext context_;
  QComboBox* method_ = nullptr;
  QLineEdit* volatility_ = nullptr;
  QCheckBox* varyInflation_ = nullptr;
  QLineEdit* paths_ = nullptr;
  QCheckBox* solve_ = nullptr;
  QLineEdit* returnsFile_ = nullptr;
  QLabel* source_ = nullptr;
  QLabel* inflationHint_ = nullptr;
  RefusalLine refusal_{this};
  QPushButton* restore_ = nullptr;
};

}  // namespace fundscape
