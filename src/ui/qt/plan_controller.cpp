// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/plan_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>

#include "app/recalculated.h"
#include "model/basic_inputs.h"
#include "model/recalculation.h"
#include "ui/qt/basic_panel.h"
#include "ui/command_ids.h"
#include "ui/qt/main_window.h"
#include "ui/qt/results_view_model.h"

namespace fundscape {

namespace {

// Each box with its text in BasicPanelTexts and its correction bit.
struct BoxField {
  int id;
  // A pointer to member, so that one loop can reach a different text of the struct for each box.
  std::string BasicPanelTexts::*text;
  uint32_t bit;
};

// PanelTexts, ShowPanelTexts and ShowCorrections all walk this table, so a new text box needs a
// row here to be read, shown and corrected. The fixed net worth check box is no text and is
// handled separately by those that need it.
constexpr BoxField kBoxes[] = {
    {panel::kAgeNow, &BasicPanelTexts::AgeNow, kBoxAgeNow},
    {panel::kRetAge, &BasicPanelTexts::RetAge, kBoxRetAge},
    {panel::kCurrentNW, &BasicPanelTexts::CurrentNW, kBoxCurrentNW},
    {panel::kPreSavings, &BasicPanelTexts::PreSavings, kBoxPreSavings},
    {panel::kPreInterest, &BasicPanelTexts::PreInterest, kBoxPreInterest},
    {panel::kPreInflation, &BasicPanelTexts::PreInflation, kBoxPreInflation},
    {panel::kRetFixedNW, &BasicPanelTexts::RetFixedNW, kBoxRetFixedNW},
    {panel::kRetIncome, &BasicPanelTexts::RetIncome, kBoxRetIncome},
    {panel::kRetExpenses, &BasicPanelTexts::RetExpenses, kBoxRetExpenses},
    {panel::kRetInterest, &BasicPanelTexts::RetInterest, kBoxRetInterest},
    {panel::kRetInflation, &BasicPanelTexts::RetInflation, kBoxRetInflation},
};

}  // namespace

// The window is the QObject parent and so owns the controller, and state_ refers to the window's
// own state. The tables and the panel are created on the window's pages and then attached to the
// window under their command ids.
PlanController::PlanController(MainWindow& window)
    : QObject(&window), state_(window.state()), window_(window) {

  // CreateListViews.
  basicResults_ = new ResultsView(cmd::kBasicResults, state_.settings, window.basicPage());
  basicResults_->setGeometry(0, 200, 600, 100);
  basicResults_->setFont(window.fonts().regular);
  basicResults_->setAccessibleName(QStringLiteral("Basic Plan results"));
  basicResults_->SetColumns(BasicResultsColumns());
  advancedResults_ = new ResultsView(cmd::kAdvResults, state_.settings, window.advancedPage());
  advancedResults_->setGeometry(0, 250, 600, 100);
  advancedResults_->setFont(window.fonts().regular);
  advancedResults_->setAccessibleName(QStringLiteral("Advanced Plan results"));
  std::vector<ResultsColumn> initial = AdvancedResultsColumns(false);
  // AdvancedInitialWidth counts columns from 1, so the column at index 0 asks for width 1 of its
  // list.
  for (std::size_t c = 0; c < initial.size(); ++c) initial[c].width = AdvancedInitialWidth(static_cast<int>(c) + 1);
  advancedResults_->SetColumns(initial);

  // CreateBasicPanel and SubclassCombos; the tables lie below the panel in the tab order.
  panel_ = new BasicPanel(window.basicPage());
  // Needs both widgets to exist, hence after the panel: Tab goes from the last inflation box to
  // the Basic table.
  QWidget::setTabOrder(panel_->Combo(panel::kRetInflation), basicResults_);

  window.AttachControl(cmd::kBasicResults, basicResults_);
  window.AttachControl(cmd::kAdvResults, advancedResults_);
  // Runs over every id from the first to the last combo box, both included, so the ids must have
  // no gaps.
  for (int id = panel::kFirstCombo; id <= panel::kLastCombo; ++id) window.AttachControl(id, panel_->Combo(id));
  window.AttachControl(cmd::kFixedNWCheck, panel_->FixedNWBox());

  // The tables follow every recalculation first (recalc_order::kResultsViews).
  window.recalculated().Subscribe(recalc_order::kResultsViews, [this](const PlanRecalculated& what) {
    const auto placement = what.keepPlace ? ResultsView::Placement::Keep : ResultsView::Placement::Top;
    if (what.basic != nullptr) ShowBasicResults(*what.basic, placement);
    if (what.advanced != nullptr) ShowAdvancedResults(*what.advanced, placement);
  });

  connect(panel_, &BasicPanel::rebuildRequested, this, [this] { LeaveBasicField(); });
  connect(panel_, &BasicPanel::recalcRequested, this, [this] { window_.PostRecalc(); });
  connect(panel_, &BasicPanel::tipClicked, this, [this](int id) { window_.TabProc(id, 0); });
  connect(panel_, &BasicPanel::editCommand, this, [this](int id) { window_.DlgProc(id); });
  // The window's edit popup exists once the window is initialised.
  panel_->SetEditPopupHandler([this](const QPoint& at) {
    if (window_.popupMenu("Edit") != nullptr) {
      window_.PopupEditMenu(at);
    } else {
      panel_->ShowOwnEditPopup(at);
    }
  });
}

void PlanController::SetTitle(const std::string& title) { window_.SetTitle(title); }

void PlanController::SetStatus(const std::string& text) { window_.SetStatus(text); }

BasicPanelTexts PlanController::PanelTexts() const {
  BasicPanelTexts texts;
  for (const BoxField& box : kBoxes) texts.*box.text = panel_->Text(box.id);
  texts.UseFixedNW = panel_->FixedNWChecked();
  return texts;
}

// What is shown counts as what the plan holds, so readTexts_ takes the same texts.
void PlanController::ShowPanelTexts(const BasicPanelTexts& texts) {
  for (const BoxField& box : kBoxes) panel_->SetText(box.id, texts.*box.text);
  panel_->SetFixedNWChecked(texts.UseFixedNW);
  readTexts_ = texts;
}

// The qualified name is needed: the member function hides the free function of the same name and
// would be called instead.
void PlanController::LoadBasicInputs() { ShowPanelTexts(fundscape::LoadBasicInputs(state_.B)); }

// Rewrites only the boxes whose bit is set in corrected; with 0 no box is touched. The panel is
// marked as read in either case, because the recalculation has taken all the texts, and readTexts_
// gets the full set.
void PlanController::ShowCorrections(const BasicPanelTexts& texts, uint32_t corrected) {
  for (const BoxField& box : kBoxes)
    if (corrected & box.bit) panel_->SetText(box.id, texts.*box.text);
  panel_->MarkRead();
  readTexts_ = texts;
}

void PlanController::ShowBasicResults(const BasicRecalculation& basic, ResultsView::Placement placement) {
  // The Then boxes show what the projection just derived.
  panel_->SetThenText(panel::kIncomeThen, basic.then.RetIncomeThen);
  panel_->SetThenText(panel::kExpensesThen, basic.then.RetExpensesThen);
  basicResults_->Fill(basic.rows, placement);
}

void PlanController::ShowAdvancedResults(const AdvancedRecalculation& advanced, ResultsView::Placement placement) {
  advancedResults_->Fill(advanced.rows, placement);
}

// Nothing is recalculated: the texts and rows are made from the record under the current display
// options. The struct's other fields stay at their defaults, as ShowBasicResults uses only these
// two.
void PlanController::LoadBasicResults(ResultsView::Placement placement) {
  BasicRecalculation shown;
  shown.then = GetBasicThenTexts(state_.B);
  shown.rows = BasicResultsRows(state_.B, ResultsOptionsOf(state_.settings));
  ShowBasicResults(shown, placement);
}

void PlanController::LoadAdvancedResults(ResultsView::Placement placement) {
  advancedResults_->Fill(AdvancedResultsRows(state_.A, ResultsOptionsOf(state_.settings)), placement);
}

void PlanController::Recalculated(const PlanRecalculated& what) { window_.recalculated().Notify(what); }

void PlanController::RebuildAll() { Rebuild(false); }

void PlanController::RebuildReplaced() { Rebuild(true); }

// Recalculates just the plan on display, Basic when BasicCalc is 1 and Advanced otherwise, and
// then tells the subscribers, among them the two tables.
void PlanController::Rebuild(bool replaced) {
  ++rebuilds_;
  const ResultsOptions view = ResultsOptionsOf(state_.settings);
  if (state_.settings.BasicCalc == 1) {
    // A local copy, passed by address so that the recalculation can put corrected texts in it.
    BasicPanelTexts texts = PanelTexts();
    const BasicRecalculation basic = RecalculateBasic(state_.B, &texts, view, TermsOf(state_.ext));
    // Comes before the notice, so that subscribers who look at the panel or at ReadTexts() find
    // the corrected texts.
    ShowCorrections(texts, basic.corrected);
    // The notice points to a local result, so a subscriber must copy what it wants to keep after
    // this returns.
    Recalculated({&basic, nullptr, true, replaced});
  } else {
    const AdvancedRecalculation advanced = RecalculateAdvanced(state_.A, state_.grid, view, TermsOf(state_.ext));
    Recalculated({nullptr, &advanced, true, replaced});
  }
}

std::vector<std::string> PlanController::ResultsAgeTexts() const {
  std::vector<std::string> ages;
  // One text for each row, empty when the row has no cells, so an index in the list is also a row
  // number in the table.
  for (const ResultsRow& row : advancedResults_->Model()->Rows())
    ages.push_back(row.cells.empty() ? std::string() : row.cells.front());
  return ages;
}

// Adds the rows to whatever is selected already. For rows 2 and 5 both end up selected, 5 is the
// current row and is scrolled to last.
void PlanController::SelectResultsRows(const std::vector<int>& rows) {
  ResultsView& table = *advancedResults_;
  table.setFocus(Qt::OtherFocusReason);
  for (int r : rows) {
    const QModelIndex index = table.model()->index(r, 0);
    table.selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection built up so far.
    table.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    table.scrollTo(index);
  }
}

void PlanController::SetListView() {
  advancedResults_->SetColumns(AdvancedResultsColumns(state_.settings.SmallHeaders != 0));
}

void PlanController::ShowTipControls() { panel_->ShowTipControls(state_.settings.ShowTips != 0); }

void PlanController::RepaintResults() {
  basicResults_->RepaintRows();
  advancedResults_->RepaintRows();
}

// Reads the boxes into the Basic record and refreshes the Basic table without a notice through
// recalculated(). The signal comes last, when the record, the boxes and the table agree.
void PlanController::TakeBasicPanelText() {
  // The Basic Plan is not on display: only its own views follow.
  BasicPanelTexts texts = PanelTexts();
  const BasicRecalculation basic = RecalculateBasic(state_.B, &texts, ResultsOptionsOf(state_.settings), TermsOf(state_.ext));
  ShowCorrections(texts, basic.corrected);
  ShowBasicResults(basic, ResultsView::Placement::Keep);
  emit basicTextsRead();
}

// With the Basic Plan on display the rebuild reads the panel itself. With the Advanced Plan it
// does not, so unread text has to be taken first.
void PlanController::LeaveBasicField() {
  // A switch to the Advanced Plan takes the focus from the field after the
  // plan on display has changed: the typed value still goes into its record.
  if (state_.settings.BasicCalc != 1 && panel_->HasUnreadText()) TakeBasicPanelText();
  RebuildAll();
}

void PlanController::CommitPendingEdits() { window_.CommitPendingEdits(); }

void PlanController::TakeFocusedFieldText() {
  // A box left since its last read has been read already; only text still
  // sitting in a box needs reading.
  if (!panel_->HasUnreadText()) return;
  // On display, the Basic Plan gets the full rebuild with its notice; otherwise only its record
  // and its own views are updated, and the Advanced Plan is not recalculated.
  if (state_.settings.BasicCalc == 1) {
    RebuildAll();
  } else {
    TakeBasicPanelText();
  }
}

}  // namespace fundscape
