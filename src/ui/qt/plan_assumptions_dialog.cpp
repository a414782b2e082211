// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/plan_assumptions_dialog.h"

#include <QAccessible>

#include <cctype>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "sim/spending_rules.h"

namespace fundscape {
namespace {

// Edits a plan's assumptions as texts and hands them back as one PlanExtension. The constructor
// builds the boxes, and Show fills them from an AssumptionsForm; Read collects them again without
// checking anything, and ReadAssumptionsForm does the judging. Restore Defaults and the glide path
// go through Show too, so they change the boxes but not ext_; accept replaces ext_ once the whole
// form has been read without a problem. Edits to the allocation reach UpdatePreview, which works
// out a share for ages 0 to 100 and passes them to the painted line.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// In the order of the items in the pace combo boxes, since a combo index is used directly as an
// index here: 0 is Inflation, 1 Fixed, 2 Percent. Reordering one without the other would change
// what a choice means.
constexpr IncomePace kPaces[] = {IncomePace::Inflation, IncomePace::Fixed, IncomePace::Percent};

int PaceIndex(IncomePace pace) {
  for (int i = 0; i < 3; ++i)
    if (kPaces[i] == pace) return i;
  // A pace that is not in the table is shown as the first item.
  return 0;
}

}  // namespace

AllocationPreview::AllocationPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("allocationPreview"));
  setAccessibleName(tr("Stock share by age"));
  setMinimumSize(200, 70);
}

void AllocationPreview::SetShares(std::vector<double> shares) {
  shares_ = std::move(shares);
  // What the line shows, for a screen reader: the share at every tenth year.
  QStringList said;
  // Index and age are the same number, so 101 shares are spoken for ages 20, 30 and so on to 100,
  // for example "60% at 30". A vector of 20 shares or fewer gives an empty description.
  for (std::size_t a = 20; a < shares_.size(); a += 10)
    said << tr("%1% at %2").arg(QString::number(shares_[a], 'f', 0)).arg(a);
  setAccessibleDescription(said.join(QStringLiteral(", ")));
  update();
}

void AllocationPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
  p.fillRect(rect(), palette().base());
  p.setPen(QPen(palette().mid().color(), 1));
  p.drawRect(area);
  // The frame is drawn even without data. One share would make the divisor below zero, and with
  // none size() - 1 would wrap around.
  if (shares_.size() < 2) return;
  QPainterPath line;
  for (std::size_t a = 0; a < shares_.size(); ++a) {
    // The first share lies on the left edge and the last on the right; y is measured up from the
    // bottom because Qt's y grows downwards. With 101 shares in an area 200 wide, age 50 lands 100
    // from the left, and a share of 60 sits at 60 % of the height.
    const QPointF at(area.left() + area.width() * static_cast<double>(a) / static_cast<double>(shares_.size() - 1),
                     area.bottom() - area.height() * shares_[a] / 100.0);
    if (a == 0) line.moveTo(at);
    else line.lineTo(at);
  }
  p.setPen(QPen(palette().highlight().color(), 2));
  p.drawPath(line);
}

// Works on its own copy of ext, so the caller's plan is not touched and has to be updated from
// extension(). The boxes are made first, the preview's signals are connected next and Show comes
// last, because UpdatePreview reads every box through Read and would meet null pointers any
// earlier.
PlanAssumptionsDialog::PlanAssumptionsDialog(const PlanExtension& ext, int retAge, QWidget* parent)
    : QDialog(parent), ext_(ext), retAge_(retAge) {
  setWindowTitle(tr("Plan Assumptions"));
  setObjectName(QStringLiteral("planAssumptions"));

  // The allocation: a table of points, the pair for a plan without points,
  // the glide path that fills the table, and the line they give.
  auto* allocation = new QGroupBox(tr("Stock share by age"), this);
  auto* allocationLayout = new QVBoxLayout(allocation);
  auto* tableLabel = new QLabel(tr("&Allocation (straight lines between the ages, flat beyond them):"), allocation);
  table_ = new QTableWidget(kAllocationRows, 2, allocation);
  table_->setObjectName(QStringLiteral("allocationTable"));
  table_->setHorizontalHeaderLabels({tr("Age"), tr("Stocks (%)")});
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table_->verticalHeader()->setVisible(false);
  table_->setMinimumHeight(120);
  tableLabel->setBuddy(table_);
  allocationLayout->addWidget(tableLabel);
  allocationLayout->addWidget(table_);

  auto* pair = new QFormLayout;
  stocks_ = new QLineEdit(allocation);
  stocksInRetirement_ = new QLineEdit(allocation);
  pair->addRow(tr("With no ages: stocks &before retirement (%):"), stocks_);
  pair->addRow(tr("With no ages: stocks in &retirement (%):"), stocksInRetirement_);
  allocationLayout->addLayout(pair);

  auto* glideRow = new QHBoxLayout;
  const QString glideNames[4] = {tr("Glide path from age"), tr("Glide path from stocks (%)"),
                                 tr("Glide path to age"), tr("Glide path to stocks (%)")};
  // The labels read as one sentence across the row, and two of them are just "at". That is why
  // each box also gets a full accessible name from glideNames at the same index.
  const QString glideTexts[4] = {tr("&Glide path from age"), tr("at"), tr("% to age"), tr("at")};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(glideTexts[i], allocation);
    glide_[i] = new QLineEdit(allocation);
    glide_[i]->setAccessibleName(glideNames[i]);
    glide_[i]->setMaximumWidth(50);
    label->setBuddy(glide_[i]);
    glideRow->addWidget(label);
    glideRow->addWidget(glide_[i]);
  }
  glideRow->addWidget(new QLabel(tr("%"), allocation));
  glideButton_ = new QPushButton(tr("&Fill Table"), allocation);
  glideRow->addWidget(glideButton_);
  glideRow->addStretch(1);
  allocationLayout->addLayout(glideRow);
  preview_ = new AllocationPreview(allocation);
  allocationLayout->addWidget(preview_);

  auto* form = new QFormLayout;
  fee_ = new QLineEdit(this);
  form->addRow(tr("F&ees (% a year off the interest):"), fee_);
  // Makes one row of a pace and its percent and stores both boxes in the given member. It captures
  // by reference, which is fine as it runs only inside this constructor.
  const auto paceRow = [&](const QString& label, PaceBoxes& boxes) {
    boxes.pace = new QComboBox(this);
    boxes.pace->addItems({tr("With inflation"), tr("Fixed in dollars"), tr("A fixed percent a year")});
    boxes.pct = new QLineEdit(this);
    // Takes the label up to its colon and drops the mnemonic mark: "&Social Security:" becomes
    // "Social Security growth (%)".
    boxes.pct->setAccessibleName(label.section(QLatin1Char(':'), 0, 0).remove(QLatin1Char('&')) + tr(" growth (%)"));
    boxes.pct->setMaximumWidth(70);
    auto* row = new QHBoxLayout;
    row->addWidget(boxes.pace, 1);
    row->addWidget(boxes.pct);
    form->addRow(label, row);
    // QFormLayout sets a buddy by itself for a widget but not for a layout, so the label's
    // shortcut is tied to the combo box by hand.
    if (auto* l = qobject_cast<QLabel*>(form->labelForField(row))) l->setBuddy(boxes.pace);
    // The box pointer is copied into the handler, which outlives the reference to boxes. The clamp
    // turns the index -1 of a combo box without a selection into 0.
    connect(boxes.pace, &QComboBox::currentIndexChanged, this,
            [box = boxes.pct](int i) { box->setEnabled(kPaces[std::clamp(i, 0, 2)] == IncomePace::Percent); });
  };
  paceRow(tr("&Social Security:"), socSec_);
  paceRow(tr("&Work income:"), work_);
  paceRow(tr("&Other income:"), other_);
  paceRow(tr("Basic Plan retirement &income:"), basicIncome_);
  successAge_ = new QLineEdit(this);
  floor_ = new QLineEdit(this);
  target_ = new QLineEdit(this);
  form->addRow(tr("S&uccess age:"), successAge_);
  form->addRow(tr("F&loor (today's $):"), floor_);
  form->addRow(tr("&Target (%):"), target_);

  // The spending rule, and the boxes of the parameters it reads.
  auto* spending = new QGroupBox(tr("Spending in retirement"), this);
  ruleForm_ = new QFormLayout(spending);
  rule_ = new QComboBox(spending);
  rule_->setObjectName(QStringLiteral("spendingRule"));
  for (const SpendingRuleInfo& info : SpendingRules()) {
    // The name is stored as item data as well as text; Show looks a rule up by the data and Read
    // returns it.
    rule_->addItem(Q(std::string(info.name)), Q(std::string(info.name)));
    rule_->setItemData(rule_->count() - 1, Q(std::string(info.what)), Qt::ToolTipRole);
  }
  ruleForm_->addRow(tr("Spending &rule:"), rule_);
  // One box for each parameter, in the order of SpendingParams(). ShowRuleParams, ruleParam and
  // the form's ruleParams rely on that order, matching by index alone.
  for (const SpendingParamInfo& p : SpendingParams()) {
    auto* box = new QLineEdit(spending);
    std::string label(p.what);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    // A unit other than "%" loses its first character before it goes into the brackets, so a unit
    // must not be empty: substr(1) would throw.
    label += std::string(p.unit) == "%" ? " (%)" : " (" + std::string(p.unit).substr(1) + ")";
    if (p.given) box->setPlaceholderText(tr("the data's"));
    box->setAccessibleName(Q(label));
    box->setMaximumWidth(90);
    ruleForm_->addRow(Q(label + ":"), box);
    ruleParams_.push_back(box);
  }
  minSpending_ = new QLineEdit(spending);
  ruleForm_->addRow(tr("&Minimum spending (today's $ a month):"), minSpending_);
  // Connected after the list is filled, since adding the first item already changes the current
  // index.
  connect(rule_, &QComboBox::currentIndexChanged, this, &PlanAssumptionsDialog::ShowRuleParams);


  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                       QDialogButtonBox::RestoreDefaults, this);
  restore_ = buttons->button(QDialogButtonBox::RestoreDefaults);
  connect(buttons, &QDialogButtonBox::accepted, this, &PlanAssumptionsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PlanAssumptionsDialog::reject);
  // Only the boxes go back to the defaults. ext_ keeps its values until OK, so Cancel still undoes
  // this. The four glide path boxes are not part of the form and keep their texts.
  connect(restore_, &QPushButton::clicked, this, [this] {
    Show(AssumptionsFormOf(PlanExtension{}));
    refusal_.Clear();
  });
  connect(glideButton_, &QPushButton::clicked, this, [this] {
    const auto rows = GlidePathRows(S(glide_[0]->text()), S(glide_[1]->text()), S(glide_[2]->text()),
                                    S(glide_[3]->text()));
    // GlidePathRows gives either a reason or the rows. A reason does not name its box, so the
    // first of the four goes with it, and the table stays as it was.
    if (const auto* why = std::get_if<std::string>(&rows)) {
      ShowProblem(*why, glide_[0]);
      return;
    }
    // The current texts are read first so that only the allocation is replaced; whatever is typed
    // in the other boxes, valid or not, comes back unchanged.
    AssumptionsForm f = Read();
    f.allocation = std::get<std::vector<AllocationRowTexts>>(rows);
    Show(f);
    refusal_.Clear();
  });
  connect(table_, &QTableWidget::itemChanged, this, &PlanAssumptionsDialog::UpdatePreview);
  connect(stocks_, &QLineEdit::textChanged, this, &PlanAssumptionsDialog::UpdatePreview);
  connect(stocksInRetirement_, &QLineEdit::textChanged, this, &PlanAssumptionsDialog::UpdatePreview);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(allocation);
  layout->addLayout(form);
  layout->addWidget(spending);
  layout->addWidget(refusal_.label());
  layout->addWidget(buttons);
  Show(AssumptionsFormOf(ext_));
}

// Gives nullptr for the allocation, the rule and its parameters, which have no single box of their
// own here. accept deals with those fields before it asks for a box.
QLineEdit* PlanAssumptionsDialog::box(AssumptionsField field) const {
  using F = AssumptionsField;
  switch (field) {
    case F::Stocks: return stocks_;
    case F::StocksInRetirement: return stocksInRetirement_;
    case F::Fee: return fee_;
    case F::SuccessAge: return successAge_;
    case F::Floor: return floor_;
    case F::Target: return target_;
    case F::MinSpending: return minSpending_;
    case F::SocSec:
    case F::Work:
    case F::Other:
    case F::BasicIncome: return PaceOf(field).pct;
    case F::AllocationAge:
    case F::AllocationStocks:
    case F::Rule:
    case F::RuleParam: break;
  }
  return nullptr;
}

// Any field other than the first three gets the boxes of the Basic Plan income, so callers should
// pass only one of the four income fields.
const PlanAssumptionsDialog::PaceBoxes& PlanAssumptionsDialog::PaceOf(AssumptionsField field) const {
  switch (field) {
    case AssumptionsField::SocSec: return socSec_;
    case AssumptionsField::Work: return work_;
    case AssumptionsField::Other: return other_;
    default: return basicIncome_;
  }
}

QComboBox* PlanAssumptionsDialog::pace(AssumptionsField field) const { return PaceOf(field).pace; }

void PlanAssumptionsDialog::Show(const AssumptionsForm& f) {
  {
    // Each setItem would otherwise report a change and redraw the preview from a half-filled
    // table.
    const QSignalBlocker quiet(table_);
    table_->clearContents();
    // A plan with more points than kAllocationRows gets a longer table; a shorter form shrinks it
    // again, but never below that number, so there are spare rows to type in.
    const int rows = std::max(kAllocationRows, static_cast<int>(f.allocation.size()));
    table_->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
      const bool given = r < static_cast<int>(f.allocation.size());
      table_->setItem(r, 0, new QTableWidgetItem(given ? Q(f.allocation[static_cast<std::size_t>(r)].age) : QString()));
      table_->setItem(r, 1,
                      new QTableWidgetItem(given ? Q(f.allocation[static_cast<std::size_t>(r)].stocks) : QString()));
    }
  }
  stocks_->setText(Q(f.stocks));
  stocksInRetirement_->setText(Q(f.stocksInRetirement));
  fee_->setText(Q(f.fee));
  for (const auto& [boxes, texts] : {std::pair{&socSec_, &f.socSec}, std::pair{&work_, &f.work},
                                     std::pair{&other_, &f.other}, std::pair{&basicIncome_, &f.basicIncome}}) {
    boxes->pace->setCurrentIndex(PaceIndex(texts->pace));
    boxes->pct->setText(Q(texts->pct));
    // Set here as well as in the combo box's handler, because setCurrentIndex emits nothing when
    // the index stays the same.
    boxes->pct->setEnabled(texts->pace == IncomePace::Percent);
  }
  successAge_->setText(Q(f.successAge));
  floor_->setText(Q(f.floor));
  target_->setText(Q(f.target));
  {
    // A rule this version does not know is shown by its name.
    const QSignalBlocker quiet(rule_);
    int at = rule_->findData(Q(f.rule));
    if (at < 0) {
      rule_->addItem(Q(f.rule), Q(f.rule));
      at = rule_->count() - 1;
    }
    rule_->setCurrentIndex(at);
  }
  // A form with fewer texts than boxes clears the rest, so no value of an earlier form lingers.
  for (std::size_t i = 0; i < ruleParams_.size(); ++i)
    ruleParams_[i]->setText(i < f.ruleParams.size() ? Q(f.ruleParams[i]) : QString());
  minSpending_->setText(Q(f.minSpending));
  // The rule's signal was blocked above, and the table's too, so both followers are called by hand
  // once all the boxes are filled.
  ShowRuleParams();
  UpdatePreview();
}

// Shows the rows of the parameters the chosen rule uses. A name that ParseSpendingRule does not
// know hides them all. Hidden boxes keep their texts, and Read still returns them.
void PlanAssumptionsDialog::ShowRuleParams() {
  const auto kind = ParseSpendingRule(S(rule_->currentData().toString()));
  const auto params = SpendingParams();
  for (std::size_t i = 0; i < params.size() && i < ruleParams_.size(); ++i)
    ruleForm_->setRowVisible(ruleParams_[i], kind && params[i].UsedBy(*kind));
}

AssumptionsForm PlanAssumptionsDialog::Read() const {
  AssumptionsForm f;
  // Empty rows are read too, so a row number in the form is the same as the row number on screen.
  for (int r = 0; r < table_->rowCount(); ++r) {
    const auto text = [&](int c) {
      // A cell that has no item gives a null pointer and counts as empty text.
      const QTableWidgetItem* item = table_->item(r, c);
      return item != nullptr ? S(item->text()) : std::string();
    };
    f.allocation.push_back({text(0), text(1)});
  }
  f.stocks = S(stocks_->text());
  f.stocksInRetirement = S(stocksInRetirement_->text());
  f.fee = S(fee_->text());
  for (const auto& [boxes, texts] : {std::pair{&socSec_, &f.socSec}, std::pair{&work_, &f.work},
                                     std::pair{&other_, &f.other}, std::pair{&basicIncome_, &f.basicIncome}}) {
    texts->pace = kPaces[std::clamp(boxes->pace->currentIndex(), 0, 2)];
    texts->pct = S(boxes->pct->text());
  }
  f.successAge = S(successAge_->text());
  f.floor = S(floor_->text());
  f.target = S(target_->text());
  f.rule = S(rule_->currentData().toString());
  for (const QLineEdit* box : ruleParams_) f.ruleParams.push_back(S(box->text()));
  f.minSpending = S(minSpending_->text());
  return f;
}

void PlanAssumptionsDialog::UpdatePreview() {
  // Only the allocation counts here; a wrong box elsewhere must not stop the line.
  AssumptionsForm f = AssumptionsFormOf(PlanExtension{});
  const AssumptionsForm shown = Read();
  f.allocation = shown.allocation;
  f.stocks = shown.stocks;
  f.stocksInRetirement = shown.stocksInRetirement;
  // The other fields hold the texts of a default plan, so a refusal here comes from the allocation
  // or the two stock boxes.
  const auto read = ReadAssumptionsForm(f, {});
  const auto* e = std::get_if<PlanExtension>(&read);
  if (e == nullptr) return;  // the last good line stays
  std::vector<double> shares(101);
  // Both ends count, which makes 101 shares for ages 0 to 100. retAge_ is the age given when the
  // dialog was opened.
  for (int a = 0; a <= 100; ++a) shares[static_cast<std::size_t>(a)] = StockShareAt(*e, retAge_, a);
  preview_->SetShares(std::move(shares));
}

void PlanAssumptionsDialog::ShowProblem(const std::string& reason, QWidget* focus) { refusal_.Show(Q(reason), focus); }

// Reads the form against the current ext_. On a problem it shows the reason beside the box
// concerned and returns without calling the base class, which keeps the dialog open and ext_
// unchanged.
void PlanAssumptionsDialog::accept() {
  const auto read = ReadAssumptionsForm(Read(), ext_);
  if (const auto* p = std::get_if<AssumptionsProblem>(&read)) {
    if (p->field == AssumptionsField::AllocationAge || p->field == AssumptionsField::AllocationStocks) {
      // The row as it is on screen: empty rows count in the table's numbering.
      table_->setCurrentCell(p->row, p->field == AssumptionsField::AllocationAge ? 0 : 1);
      ShowProblem(p->reason, table_);
    } else if (p->field == AssumptionsField::RuleParam) {
      // For a parameter, row holds its index in SpendingParams() rather than a table row.
      ShowProblem(p->reason, ruleParam(p->row));
    } else if (p->field == AssumptionsField::Rule) {
      ShowProblem(p->reason, rule_);
    } else {
      ShowProblem(p->reason, box(p->field));
    }
    return;
  }
  ext_ = std::get<PlanExtension>(read);
  QDialog::accept();
}

}  // namespace fundscape
