// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/refusal_line.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

namespace fundscape {

// The parent widget owns the label and deletes it, so the pointer kept here must not outlive that
// parent.
RefusalLine::RefusalLine(QWidget* parent) : label_(new QLabel(parent)) {
  label_->setObjectName(QStringLiteral("problem"));
  label_->setWordWrap(true);
  label_->setStyleSheet(QStringLiteral("color: #b00000"));
  label_->hide();
}

void RefusalLine::Show(const QString& reason, QWidget* box) {
  // Frees the previously refused box first; otherwise two boxes would carry a reason once the
  // refusal moves to another.
  Clear();
  label_->setText(reason);
  label_->show();
  if (box != nullptr) {
    box->setAccessibleDescription(reason);
    box->setProperty("refused", true);
    box->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    box_ = box;
  }
  // Said aloud as well as shown.
  QAccessibleEvent event(label_, QAccessible::Alert);
  QAccessible::updateAccessibility(&event);
}

void RefusalLine::Clear() {
  label_->hide();
  // The guarded pointer reads null once the box is destroyed, so a late call only hides the label.
  if (box_ != nullptr && box_->property("refused").toBool()) {
    // Leaves the description empty: one the box had before the refusal is not restored.
    box_->setAccessibleDescription(QString());
    box_->setProperty("refused", false);
  }
  box_.clear();
}

}  // namespace fundscape
