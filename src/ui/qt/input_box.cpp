// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/input_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace fundscape {

namespace {
constexpr int kOuterWidth = 200;
constexpr int kOuterHeight = 100;
constexpr int kButtonHeight = 25;
}  // namespace

InputBox::InputBox(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // The prompt sits outside the box so it is not seen; it still names the field.
  prompt_ = new QLabel(prompt, this);
  prompt_->setGeometry(400, 10, 100, 20);

  edit_ = new QLineEdit(defaultText, this);
  edit_->setMaxLength(kMaxLength);
  edit_->setGeometry(10, 10, 175, 30);
  edit_->setAccessibleName(prompt.isEmpty() ? title : prompt);
  prompt_->setBuddy(edit_);

  ok_ = new QPushButton(tr("OK"), this);
  ok_->setGeometry(20, 40, 60, kButtonHeight);
  ok_->setDefault(true);
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setGeometry(110, 40, 60, kButtonHeight);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(kOuterWidth, kOuterHeight);
  edit_->selectAll();
  edit_->setFocus();
}

QString InputBox::answer() const {
  return result() == QDialog::Accepted ? edit_->text().left(kMaxLength) : QString();
}

void InputBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitOuterSize();
  edit_->selectAll();
  edit_->setFocus();
}

// The window manager adds the frame after the box is shown, and the frame
// arrives with a move or resize.
void InputBox::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  FitOuterSize();
}

void InputBox::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitOuterSize();
}

void InputBox::FitOuterSize() {
  // The 200 by 100 pixels include the frame once the window system has one.
  if (!isVisible()) return;
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize inner(kOuterWidth - frame.width(), kOuterHeight - frame.height());
  if (size() != inner) setFixedSize(inner);
}

}  // namespace fundscape
