// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard window: one modal window for the Basic and the Advanced
// question sequences.
#pragma once

#include <QDialog>
#include <QPointer>
#include <map>

#include "grid/qt/grid_widget.h"
#include "wizard/wizard_flow.h"
#include "wizard/wizard_ids.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace fundscape {


class WizardWindow : public QDialog {
  Q_OBJECT

 public:
  // Copies the answers aside and shows the welcome page.
  WizardWindow(WizardAnswers& answers, bool basic, QWidget* owner);
  ~WizardWindow() override;

  // Builds the controls of the current page.
  void UpdateWizard();
  // The buttons: Next (551), Prev (552), Cancel (553), options (548 to 550).
  void WizardProc(int id);

  const WizardFlow& Flow() const { return flow_; }
  // A control of the window by its id (545 to 554), or nullptr.
  QWidget* Control(int id) const;
  GridWidget* Grid() const { return grid_.data(); }

  // Cancel, Escape and the close box: the answers as they were on opening.
  void reject() override;

 private:
  void GridChanged();
  void TakeGridEdit();

  WizardFlow flow_;
  QScrollArea* scroll_ = nullptr;
  QWidget* client_ = nullptr;  // 450 by 165, scrolled on a screen too small for it
  QWidget* page_ = nullptr;    // this page's controls
  QPushButton* next_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPointer<GridWidget> grid_;
  std::map<int, QPointer<QWidget>> controls_;
};

}  // namespace fundscape
