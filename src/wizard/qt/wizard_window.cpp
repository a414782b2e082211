// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/qt/wizard_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "grid/grid_cells.h"
#include "grid/qt/grid_widget.h"
#include "platform/qt/resources.h"

namespace fundscape {

namespace {

// Shows the wizard one page at a time inside a single modal dialog. `flow_` decides the page and
// takes the answers; the window draws flow_.Current() and hands back what the user types, picks or
// puts in the grid. Buttons and options go through WizardProc, which moves the flow and calls
// UpdateWizard to build the page anew after Next or Prev. The picture, Cancel and Next last as
// long as the window, whereas the rest belongs to `page_` and goes with it. `controls_` maps ids
// to the controls now in place.
constexpr int kClientWidth = kWizardWidth;
constexpr int kClientHeight = kWizardHeight;

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void Place(QWidget* w, const WizardRect& r) { w->setGeometry(r.x, r.y, r.width, r.height); }

// The three rows share the grid's height, so none hides behind a scroll bar;
// a font too large for that keeps the scroll bars.
void FitRows(GridWidget& grid) {
  const int rows = grid.cells().Rows();
  // Height 92 with a frame of 1 and a heading of 24 leaves 66, so 22 for each of three rows.
  const int room = grid.height() - 2 * grid.frameWidth() - grid.horizontalHeader()->sizeHint().height();
  const int rowHeight = rows > 0 ? room / rows : 0;
  if (rowHeight < grid.fontMetrics().height() + 2) return;
  grid.verticalHeader()->setDefaultSectionSize(rowHeight);
  grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The widths fill the grid but for its frame.
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace

WizardWindow::WizardWindow(WizardAnswers& answers, bool basic, QWidget* owner)
    : QDialog(owner), flow_(answers, basic) {
  setObjectName(QStringLiteral("wizardWindow"));
  setWindowTitle(Q(WizardTitle(basic)));
  setWindowIcon(ResourceIcon(QStringLiteral("xwizard")));
  setModal(true);

  // The controls keep their places; a screen too small for the window scrolls them.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  client_ = new QWidget;
  client_->setFixedSize(kClientWidth, kClientHeight);
  scroll_->setWidget(client_);
  layout->addWidget(scroll_);
  resize(kClientWidth, kClientHeight);

  auto* picture = new QLabel(client_);
  picture->setGeometry(0, 0, 180, 180);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture->setPixmap(ResourcePicture(QStringLiteral("xbmp"), QSize(167, 167)));
  controls_[cmd::kWizardPicture] = picture;

  cancel_ = new QPushButton(tr("Cancel"), client_);
  cancel_->setGeometry(210, 130, 50, 20);
  connect(cancel_, &QPushButton::clicked, this, [this] { WizardProc(cmd::kWizardCancel); });
  controls_[cmd::kWizardCancel] = cancel_;
  next_ = new QPushButton(tr("Next"), client_);
  next_->setGeometry(330, 130, 50, 20);
  next_->setDefault(true);  // Enter goes on
  connect(next_, &QPushButton::clicked, this, [this] { WizardProc(cmd::kWizardNext); });
  controls_[cmd::kWizardNext] = next_;

  // Last, because it needs client_, cancel_ and next_ and places the page beneath the controls
  // made above.
  UpdateWizard();
}

WizardWindow::~WizardWindow() = default;

QWidget* WizardWindow::Control(int id) const {
  const auto it = controls_.find(id);
  // An id that is not on the current page gives null, so callers must check.
  return it == controls_.end() ? nullptr : it->second.data();
}

void WizardWindow::UpdateWizard() {
  // Take the last page's controls away; a button may still be in its own click.
  if (grid_) grid_->disconnect(this);
  grid_ = nullptr;
  if (page_ != nullptr) {
    page_->hide();
    page_->deleteLater();
  }
  // Without this, Control could hand out a control of the page just hidden; the lasting three keep
  // their entries.
  for (int id : {cmd::kWizardQuestion, cmd::kWizardText, cmd::kWizardOption1, cmd::kWizardOption2,
                 cmd::kWizardOption3, cmd::kWizardPrev, cmd::kWizardGrid})
    controls_.erase(id);
  page_ = new QWidget(client_);
  page_->setGeometry(0, 0, kClientWidth, kClientHeight);
  page_->lower();  // under the picture and the lasting buttons
  next_->setText(tr("Next"));

  const WizardPage p = flow_.Current();
  const QString question = Q(p.question);
  QPushButton* prev = nullptr;
  if (p.hasPrev) {
    prev = new QPushButton(tr("Prev"), page_);
    prev->setGeometry(270, 130, 50, 20);
    connect(prev, &QPushButton::clicked, this, [this] { WizardProc(cmd::kWizardPrev); });
    controls_[cmd::kWizardPrev] = prev;
  }
  auto* label = new QLabel(question, page_);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, p.label);
  controls_[cmd::kWizardQuestion] = label;

  // The first control of the page in the tab order.
  QWidget* input = nullptr;
  switch (p.input) {
    case WizardInput::Text: {
      auto* edit = new QLineEdit(Q(flow_.TextBoxText()), page_);
      Place(edit, p.textBox);
      label->setBuddy(edit);
      // textEdited fires for the user's typing only, not for text set by the program.
      connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { flow_.TextChanged(text.toStdString()); });
      controls_[cmd::kWizardText] = edit;
      input = edit;
      break;
    }
    case WizardInput::Options: {
      const int checked = flow_.CheckedOption();
      for (const WizardOption& o : p.options) {
        auto* option = new QRadioButton(Q(o.text), page_);
        Place(option, o.place);
        option->setChecked(o.id == checked);
        option->setAccessibleDescription(question);
        // The id is copied because `o` is gone by the time of a click.
        connect(option, &QRadioButton::clicked, this, [this, id = o.id] { WizardProc(id); });
        controls_[o.id] = option;
        // The checked option wins the focus; with none checked the first one takes it.
        if (input == nullptr || o.id == checked) input = option;
      }
      break;
    }
    case WizardInput::Grid: {
      GRID_INIT();
      grid_ = new GridWidget(std::string(p.gridSpec), page_);
      Place(grid_, p.grid);
      grid_->setAccessibleName(question);
      // Arrows move between the cells; Tab goes on to the buttons instead of
      // round the nine cells for ever.
      grid_->setTabKeyNavigation(false);
      FitRows(*grid_);
      grid_->cells().GridSetShade(246 | (247 << 8) | (249 << 16));
      // Filled before cellChanged is connected, so the filling is not reported as the user's edit.
      flow_.FillGrid(grid_->cells());
      grid_->GridRepaint();
      connect(grid_, &GridWidget::cellChanged, this, [this] { GridChanged(); });
      connect(grid_, &GridWidget::menuChosen, this, [this](int item) {
        flow_.GridMenu(item, grid_->GridCurrentCell().row, grid_->cells());
        grid_->GridRepaint();
      });
      controls_[cmd::kWizardGrid] = grid_.data();
      input = grid_;
      break;
    }
    case WizardInput::None:
      // Nothing to answer: the question is what Next offers.
      next_->setAccessibleDescription(question);
      break;
  }
  // Next outlives the page, so a description left by a page without input has to be cleared.
  if (p.input != WizardInput::None) next_->setAccessibleDescription(QString());
  if (p.complete) next_->setText(tr("Apply"));

  // Left to right after the input: Cancel, Prev, Next.
  QWidget* order[] = {input, cancel_, prev, next_};
  QWidget* last = nullptr;
  // Missing controls are skipped and the chain closes over them: a text page without Prev runs
  // edit, Cancel, Next.
  for (QWidget* w : order) {
    if (w == nullptr) continue;
    if (last != nullptr) QWidget::setTabOrder(last, w);
    last = w;
  }
  // A widget added to a window already on screen stays hidden until it is shown.
  page_->show();

  if (input == nullptr) input = next_;
  input->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(input)) edit->selectAll();
}

void WizardWindow::GridChanged() {
  if (grid_) flow_.GridChanged(grid_->cells());
}

// Passes an edit still open in a cell on to the flow. WizardProc calls it before Next or Prev,
// since UpdateWizard then throws the grid away.
void WizardWindow::TakeGridEdit() {
  if (grid_ && grid_->CommitEdit()) GridChanged();
}

// Ids other than the three buttons' are taken for options, so a new button id needs its own case.
// When flow_.Next() returns true the dialog closes as accepted; otherwise the page the flow now
// stands on is built.
void WizardWindow::WizardProc(int id) {
  switch (id) {
    case cmd::kWizardNext:
      TakeGridEdit();
      if (flow_.Next()) {
        accept();
      } else {
        UpdateWizard();
      }
      return;
    case cmd::kWizardPrev:
      TakeGridEdit();
      flow_.Prev();
      UpdateWizard();
      return;
    case cmd::kWizardCancel:
      reject();
      return;
    default:
      flow_.OptionClicked(id);
      return;
  }
}

// Cancel, Escape and the window's close button all end here, so the flow hears of it whichever way
// the user leaves.
void WizardWindow::reject() {
  flow_.Cancel();
  QDialog::reject();
}

}  // namespace fundscape
