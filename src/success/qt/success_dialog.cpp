// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/qt/success_dialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/number_text.h"

namespace fundscape {
namespace {

// Lets the user edit how the success rate is computed, and keeps the edits only once they pass
// validation. Show fills the boxes from a form, Read collects them into one, and ReadForm parses
// that against the stored settings. A change of method switches the boxes that apply and refreshes
// the hints taken from the returns data. The stored settings change in accept alone, so until then
// they serve as the fallback for whatever the boxes cannot give.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The order must match the items added to the method box, because Show and Read translate between
// the two by index: entry 1 is the bootstrap in both.
constexpr SuccessMethod kMethods[] = {SuccessMethod::Historical, SuccessMethod::Bootstrap, SuccessMethod::Lognormal};

}  // namespace

SuccessDialog::SuccessDialog(const SuccessSettings& settings, SuccessDialogContext context, QWidget* parent)
    : QDialog(parent), settings_(settings), context_(std::move(context)) {
  setWindowTitle(tr("Success Rate Settings"));
  setObjectName(QStringLiteral("successSettings"));

  auto* form = new QFormLayout;
  method_ = new QComboBox(this);
  method_->addItems({tr("Historical windows"), tr("Bootstrap of history"), tr("Lognormal")});
  form->addRow(tr("&Method:"), method_);
  const auto line = [&](const QString& label, QLineEdit*& edit) {
    edit = new QLineEdit(this);
    form->addRow(label, edit);
  };
  // The stock shares, the success age, the floor and the target are the
  // plan's own ("Plan Assumptions ..."): this dialog keeps how to compute.
  line(tr("&Volatility (%):"), volatility_);
  varyInflation_ = new QCheckBox(tr("Vary i&nflation"), this);
  inflationHint_ = new QLabel(this);
  auto* inflationRow = new QHBoxLayout;
  inflationRow->addWidget(varyInflation_);
  inflationRow->addWidget(inflationHint_, 1);
  form->addRow(QString(), inflationRow);
  line(tr("&Paths:"), paths_);
  solve_ = new QCheckBox(tr("S&olve for spending"), this);
  form->addRow(QString(), solve_);

  returnsFile_ = new QLineEdit(this);
  returnsFile_->setPlaceholderText(tr("built-in US data"));
  auto* browse = new QToolButton(this);
  browse->setText(tr("..."));
  browse->setAccessibleName(tr("Choose returns file"));
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(returnsFile_, 1);
  fileRow->addWidget(browse);
  form->addRow(tr("&Returns file:"), fileRow);
  // The row holds a layout and not a single widget, so the form sets no buddy itself. Without this
  // the label's shortcut would not lead to the file box.
  if (auto* label = qobject_cast<QLabel*>(form->labelForField(fileRow))) label->setBuddy(returnsFile_);
  source_ = new QLabel(Q(context_.builtInSource), this);
  source_->setWordWrap(true);
  form->addRow(QString(), source_);


  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                       QDialogButtonBox::RestoreDefaults, this);
  restore_ = buttons->button(QDialogButtonBox::RestoreDefaults);
  connect(buttons, &QDialogButtonBox::accepted, this, &SuccessDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SuccessDialog::reject);
  // Only the boxes are reset; the stored settings stay until OK, so Cancel still drops the
  // defaults. Values the dialog does not show are not reset, since Read takes them from the stored
  // settings.
  connect(restore_, &QPushButton::clicked, this, [this] {
    Show(FormOf(SuccessSettings{}));
    refusal_.Clear();
  });
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, tr("Returns File"), returnsFile_->text(),
                                                      tr("Returns tables (*.csv);;All files (*)"));
    if (!file.isEmpty()) returnsFile_->setText(file);
  });
  connect(method_, &QComboBox::currentIndexChanged, this, &SuccessDialog::MethodChanged);
  // Waits until editing ends, by Enter or by leaving the box, so the data is not looked up for
  // each letter of a half-typed path.
  connect(returnsFile_, &QLineEdit::editingFinished, this, &SuccessDialog::UpdateVolatilityHint);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(refusal_.label());
  layout->addWidget(buttons);
  // Comes last, when all the boxes and hints that Show and MethodChanged touch have been created.
  Show(FormOf(settings_));
}

QLineEdit* SuccessDialog::box(SuccessField field) const {
  switch (field) {
    case SuccessField::Volatility: return volatility_;
    case SuccessField::Paths: return paths_;
    case SuccessField::ReturnsFile: return returnsFile_;
    case SuccessField::Stocks:
    case SuccessField::StocksInRetirement:
    case SuccessField::SuccessAge:
    case SuccessField::Floor:
    case SuccessField::Target: break;
  }
  return nullptr;
}

void SuccessDialog::Show(const SuccessForm& f) {
  for (int i = 0; i < 3; ++i)
    if (kMethods[i] == f.method) method_->setCurrentIndex(i);
  volatility_->setText(Q(f.volatility));
  varyInflation_->setChecked(f.varyInflation);
  paths_->setText(Q(f.paths));
  solve_->setChecked(f.solve);
  returnsFile_->setText(Q(f.returnsFile));
  // Called directly because the combo box signals only a change of index. If the method stays the
  // same, no signal comes; if it changes, the signal comes before the boxes after it are filled,
  // so the hints need this second pass.
  MethodChanged();
}

SuccessForm SuccessDialog::Read() const {
  // What the dialog does not show stays as it is.
  SuccessForm f = FormOf(settings_);
  // A combo box without a selection reports -1; the clamp turns that into the first method instead
  // of reading outside the array.
  f.method = kMethods[std::clamp(method_->currentIndex(), 0, 2)];
  f.volatility = S(volatility_->text());
  f.varyInflation = varyInflation_->isChecked();
  f.paths = S(paths_->text());
  f.solve = solve_->isChecked();
  f.returnsFile = S(returnsFile_->text());
  return f;
}

void SuccessDialog::MethodChanged() {
  const SuccessMethod m = kMethods[std::clamp(method_->currentIndex(), 0, 2)];
  const bool lognormal = m == SuccessMethod::Lognormal;
  // Disabling a box keeps its content, so Read still returns it and a switch to another method and
  // back loses nothing.
  volatility_->setEnabled(lognormal);
  varyInflation_->setEnabled(lognormal);
  inflationHint_->setEnabled(lognormal);
  // Historical windows are all counted: there is no number of paths to choose.
  paths_->setEnabled(m != SuccessMethod::Historical);
  UpdateVolatilityHint();
}

void SuccessDialog::UpdateVolatilityHint() {
  if (!context_.dataVolatility) return;
  const auto read = ReadForm(Read(), settings_);
  // The stored stock share and file stand in while the boxes do not parse, so an invalid entry in
  // the paths box, say, does not blank the hints.
  double stocks = settings_.stocks;
  std::string file = settings_.returnsFile;
  if (const auto* s = std::get_if<SuccessSettings>(&read)) {
    stocks = s->stocks;
    file = s->returnsFile;
  }
  const auto v = context_.dataVolatility(stocks, file);
  // The placeholder is visible only while the box is empty, so it never covers a volatility the
  // user has typed.
  volatility_->setPlaceholderText(v ? tr("%1 from the data").arg(Q(FormatPicture(*v, "#0.0"))) : tr("from the data"));
  if (context_.dataInflation) {
    const auto hint = context_.dataInflation(stocks, file);
    inflationHint_->setText(hint ? Q(*hint) : QString());
    // The hint is a separate label, so its text is also given to the checkbox for screen readers
    // that stop there.
    varyInflation_->setAccessibleDescription(inflationHint_->text());
  }
}

void SuccessDialog::accept() {
  // The form is parsed first, and the returns file is checked only when parsing succeeded, a file
  // is named and a checker was supplied. Just one problem is reported at a time.
  const auto read = ReadForm(Read(), settings_);
  std::optional<SuccessFormProblem> problem;
  if (const auto* p = std::get_if<SuccessFormProblem>(&read)) {
    problem = *p;
  } else if (const auto& s = std::get<SuccessSettings>(read); !s.returnsFile.empty() && context_.checkReturnsFile) {
    if (auto why = context_.checkReturnsFile(s.returnsFile)) problem = SuccessFormProblem{SuccessField::ReturnsFile, *why};
  }
  if (problem) {
    // Returning before QDialog::accept keeps the dialog open with the user's entries in place, and
    // the stored settings unchanged.
    refusal_.Show(Q(problem->reason), box(problem->field));
    return;
  }
  refusal_.Clear();
  // A parsing problem has already returned above, so the variant holds settings here. They are
  // stored before QDialog::accept, so that whoever reacts to its accepted signal reads the new
  // ones.
  settings_ = std::get<SuccessSettings>(read);
  QDialog::accept();
}

}  // namespace fundscape
