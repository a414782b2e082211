// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/basic_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include "model/number_text.h"
#include "ui/qt/basic_panel_edit_filter.h"
#include "ui/basic_panel_lists.h"
#include "platform/qt/resources.h"

namespace fundscape {

namespace {

constexpr int kRowHeight = 24;
constexpr int kListHeight = 200;

// What assistive technology reads for each box: its label with the part it is.
const char* AccessibleName(int id) {
  switch (id) {
    case panel::kAgeNow: return "Current age";
    case panel::kRetAge: return "Retirement age";
    case panel::kCurrentNW: return "Current net worth";
    case panel::kPreSavings: return "Monthly savings";
    case panel::kPreInterest: return "Interest before retirement";
    case panel::kPreInflation: return "Inflation before retirement";
    case panel::kRetFixedNW: return "Fixed retirement net worth";
    case panel::kRetIncome: return "Monthly income in retirement";
    case panel::kRetExpenses: return "Monthly expenses in retirement";
    case panel::kRetInterest: return "Interest in retirement";
    case panel::kRetInflation: return "Inflation in retirement";
    case panel::kIncomeThen: return "Monthly income at retirement, then dollars";
    case panel::kExpensesThen: return "Monthly expenses at retirement, then dollars";
    default: return "";
  }
}

// What each tip button explains, for a screen reader.
const char* TipSubject(int id) {
  switch (id) {
    case panel::kTipAges: return "Current/Retirement Age";
    case panel::kTipCurrentNW: return "Current Net Worth";
    case panel::kTipSavings: return "Monthly Savings";
    case panel::kTipPreRates: return "Interest/Inflation";
    case panel::kTipFixedNW: return "Fixed Retirement NW";
    case panel::kTipIncome: return "Monthly Income";
    case panel::kTipExpenses: return "Monthly Expenses";
    case panel::kTipRetInterest: return "Interest";
    case panel::kTipRetInflation: return "Inflation";
    default: return "";
  }
}

QFont BoldFont(const QFont& base) {
  QFont f = base;
  f.setBold(true);
  return f;
}


}  // namespace

BasicPanel::BasicPanel(QWidget* page) : QWidget(page) {
  setObjectName(QStringLiteral("BasicPanel"));
  setGeometry(0, 0, 700, 200);

  // CreateBasicPanel: in this order, so that the tab order runs down the
  // left column and then down the right one.
  using namespace panel;
  // One placeholder for all the boxes; not a child of their line edits, it
  // outlives each one's release of it.
  placeholderCompleter_ = new QCompleter(this);
  AddLabel(kPreRetirementHeading, "Pre-Retirement:", 40, 20, 150, 25, true);
  AddTip(kTipAges, 15, 40);
  // A screen reader names an editable box by its text, so each box is tied to
  // its label; the second box of a label says which part it is.
  QLabel* label = AddLabel(kAgesLabel, "Current/Retirement Age:", 40, 40, 150, 25, false);
  label->setBuddy(AddCombo(kAgeNow, 190, 40, 65));
  AddCombo(kRetAge, 265, 40, 65);
  AddTip(kTipCurrentNW, 15, 70);
  label = AddLabel(kCurrentNWLabel, "Current Net Worth:", 40, 70, 130, 25, false);
  label->setBuddy(AddCombo(kCurrentNW, 190, 70, 140));
  AddTip(kTipSavings, 15, 100);
  label = AddLabel(kSavingsLabel, "Monthly Savings:", 40, 100, 150, 25, false);
  label->setBuddy(AddCombo(kPreSavings, 190, 100, 100));
  AddTip(kTipPreRates, 15, 130);
  label = AddLabel(kPreRatesLabel, "Interest/Inflation:", 40, 130, 140, 25, false);
  label->setBuddy(AddCombo(kPreInterest, 190, 130, 65));
  AddCombo(kPreInflation, 265, 130, 65);
  AddTip(kTipFixedNW, 15, 160);
  fixedNW_ = new QCheckBox(QStringLiteral("Fixed Retirement NW:"), this);
  fixedNW_->setObjectName(QStringLiteral("c531"));
  fixedNW_->setGeometry(40, 160, 150, 25);
  connect(fixedNW_, &QCheckBox::clicked, this, [this] { emit recalcRequested(); });
  AddCombo(kRetFixedNW, 190, 160, 140);
  AddLabel(kRetirementHeading, "Retirement:            Now         Then", 380, 20, 300, 25, true);
  AddTip(kTipIncome, 355, 40);
  label = AddLabel(kIncomeLabel, "Monthly Income:", 380, 40, 130, 25, false);
  label->setBuddy(AddCombo(kRetIncome, 495, 40, 70));
  incomeThen_ = AddThenBox(kIncomeThen, 570, 40);
  AddTip(kTipExpenses, 355, 70);
  label = AddLabel(kExpensesLabel, "Monthly Expenses:", 380, 70, 140, 25, false);
  label->setBuddy(AddCombo(kRetExpenses, 495, 70, 70));
  expensesThen_ = AddThenBox(kExpensesThen, 570, 70);
  AddTip(kTipRetInterest, 355, 100);
  label = AddLabel(kRetInterestLabel, "Interest:", 380, 100, 70, 60, false);
  label->setBuddy(AddCombo(kRetInterest, 495, 100, 70));
  AddTip(kTipRetInflation, 355, 130);
  label = AddLabel(kRetInflationLabel, "Inflation:", 380, 130, 70, 60, false);
  label->setBuddy(AddCombo(kRetInflation, 495, 130, 65));

  delete placeholderCompleter_;
  placeholderCompleter_ = nullptr;

  // SubclassCombos.
  editProc_ = new NewEditProc(this);
  for (QComboBox* c : combos_) editProc_->Attach(c);

  ownPopup_ = new QMenu(this);
  const char* texts[] = {"Cut", "Copy", "Paste", "Delete"};
  for (int i = 0; i < 4; ++i) {
    QAction* a = ownPopup_->addAction(QString::fromLatin1(texts[i]));
    a->setData(cmd::kEditCut + i);  // Cut, Copy, Paste, Delete: 602 to 605
  }
}

BasicPanel::~BasicPanel() {
  // The edit fields lose the focus as they go; nothing may recalculate then.
  active_ = false;
  delete editProc_;
  editProc_ = nullptr;
}

QLabel* BasicPanel::AddLabel(int id, const char* text, int x, int y, int w, int h, bool bold) {
  auto* l = new QLabel(QString::fromLatin1(text), this);
  l->setObjectName(QStringLiteral("c%1").arg(id));
  l->setGeometry(x, y, w, h);
  // Static text sits at the top of its rectangle; the small margin lines it
  // up with the text of the box beside it.
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setContentsMargins(0, 4, 0, 0);
  if (bold) l->setFont(BoldFont(font()));
  return l;
}

void BasicPanel::AddTip(int id, int x, int y) {
  auto* b = new QPushButton(this);
  b->setObjectName(QStringLiteral("c%1").arg(id));
  b->setGeometry(x, y, 20, 20);
  b->setIcon(ResourceIcon(QStringLiteral("xtip")));
  b->setIconSize(QSize(16, 16));
  // A tab stop, so that a keyboard user reaches every tip; Space or Enter opens it.
  b->setFocusPolicy(Qt::StrongFocus);
  b->installEventFilter(this);
  b->setAccessibleName(QStringLiteral("Tip: %1").arg(QLatin1String(TipSubject(id))));
  connect(b, &QPushButton::clicked, this, [this, id] { emit tipClicked(id); });
  tips_[static_cast<std::size_t>(id - panel::kFirstTip)] = b;
}

QComboBox* BasicPanel::AddCombo(int id, int x, int y, int w) {
  auto* c = new QComboBox(this);
  c->setObjectName(QStringLiteral("c%1").arg(id));
  // Editable through a line edit of its own: setEditable(true) would also
  // build the popup and a completer over the list before the window shows,
  // and these boxes want no completer. The popup is made on first use.
  auto* edit = new QLineEdit(c);
  edit->setPalette(c->palette());
  edit->setCompleter(placeholderCompleter_);  // keeps the box from making its own
  c->setLineEdit(edit);
  // The lists never change and a typed "1" stays "1".
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setCompleter(nullptr);
  QStringList items;  // one insertion for the whole list
  for (const std::string& item : BasicPanelItems(id)) items << QString::fromStdString(item);
  c->addItems(items);
  c->setGeometry(x, y, w, kRowHeight);
  // Read beside the label; on Linux the box's own name is its text.
  c->setAccessibleName(QString::fromLatin1(AccessibleName(id)));
  c->setAccessibleDescription(QString::fromLatin1(AccessibleName(id)));
  const int itemHeight = qMax(1, c->fontMetrics().height() + 4);
  c->setMaxVisibleItems(qMax(1, kListHeight / itemHeight - 1));
  c->setCurrentIndex(-1);
  connect(c, &QComboBox::activated, this, [this] {
    if (active_) emit recalcRequested();
  });
  combos_[static_cast<std::size_t>(id - panel::kFirstCombo)] = c;
  return c;
}

QLineEdit* BasicPanel::AddThenBox(int id, int x, int y) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QStringLiteral("c%1").arg(id));
  e->setGeometry(x, y, 65, 25);
  e->setReadOnly(true);
  e->setAccessibleName(QString::fromLatin1(AccessibleName(id)));
  e->setFocusPolicy(Qt::ClickFocus);
  return e;
}

bool BasicPanel::eventFilter(QObject* watched, QEvent* event) {
  const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
  auto* tip = qobject_cast<QPushButton*>(watched);
  if (!key || tip == nullptr) return QWidget::eventFilter(watched, event);
  const auto* k = static_cast<QKeyEvent*>(event);
  const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                     (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (!enter) return QWidget::eventFilter(watched, event);
  // Not the page's Enter, which recalculates.
  event->accept();
  if (event->type() == QEvent::KeyPress) tip->click();
  return true;
}

QWidget* BasicPanel::Control(int id) const {
  if (QComboBox* c = Combo(id)) return c;
  if (QLineEdit* e = ThenBox(id)) return e;
  if (id >= panel::kFirstTip && id <= panel::kLastTip)
    return tips_[static_cast<std::size_t>(id - panel::kFirstTip)];
  if (id == panel::kFixedNW) return fixedNW_;
  return findChild<QWidget*>(QStringLiteral("c%1").arg(id), Qt::FindDirectChildrenOnly);
}

QComboBox* BasicPanel::Combo(int id) const {
  if (id < panel::kFirstCombo || id > panel::kLastCombo) return nullptr;
  return combos_[static_cast<std::size_t>(id - panel::kFirstCombo)];
}

QLineEdit* BasicPanel::ThenBox(int id) const {
  if (id == panel::kIncomeThen) return incomeThen_;
  if (id == panel::kExpensesThen) return expensesThen_;
  return nullptr;
}

std::string BasicPanel::Text(int id) const {
  QComboBox* c = Combo(id);
  return c ? c->currentText().toStdString() : std::string();
}

void BasicPanel::SetText(int id, const std::string& text) {
  QComboBox* c = Combo(id);
  if (!c) return;
  const QString t = QString::fromStdString(text);
  // Point the list at the item that shows the same value, so that the opened
  // list starts there; the edit field keeps the text as given.
  int index = c->findText(t);
  if (index < 0) {
    const double v = TextToNumber(MS(text));
    const auto& items = BasicPanelItems(id);
    for (std::size_t i = 0; i < items.size() && index < 0; ++i)
      if (TextToNumber(MS(items[i])) == v) index = static_cast<int>(i);
  }
  const QSignalBlocker block(c);
  if (c->currentIndex() != index) c->setCurrentIndex(index);
  if (c->currentText() != t) c->setEditText(t);
  read_[static_cast<std::size_t>(id - panel::kFirstCombo)] = t;
}

bool BasicPanel::HasUnreadText() const {
  for (std::size_t i = 0; i < combos_.size(); ++i)
    if (combos_[i]->currentText() != read_[i]) return true;
  return false;
}

void BasicPanel::MarkRead() {
  for (std::size_t i = 0; i < combos_.size(); ++i) {
    read_[i] = combos_[i]->currentText();
    // What was typed is in the plan now: undoing it is the plan's Undo, not the field's.
    QLineEdit* line = combos_[i]->lineEdit();
    if (line == nullptr || !(line->isUndoAvailable() || line->isRedoAvailable())) continue;
    const QSignalBlocker block(line);
    const int cursor = line->cursorPosition();
    line->setText(line->text());
    line->setCursorPosition(cursor);
  }
}

void BasicPanel::PopupEditMenu(const QPoint& globalPos) {
  if (popupHandler_) {
    popupHandler_(globalPos);
    return;
  }
  ShowOwnEditPopup(globalPos);
}

void BasicPanel::ShowOwnEditPopup(const QPoint& globalPos) {
  const QAction* chosen = ownPopup_->exec(globalPos);
  if (chosen && chosen->data().isValid()) emit editCommand(chosen->data().toInt());
}

bool BasicPanel::FixedNWChecked() const { return fixedNW_->isChecked(); }

void BasicPanel::SetFixedNWChecked(bool checked) {
  const QSignalBlocker block(fixedNW_);
  fixedNW_->setChecked(checked);
}

void BasicPanel::SetThenText(int id, const std::string& text) {
  if (QLineEdit* e = ThenBox(id)) e->setText(QString::fromStdString(text));
}

void BasicPanel::ShowTipControls(bool show) {
  for (QPushButton* b : tips_) b->setVisible(show);
}


}  // namespace fundscape
