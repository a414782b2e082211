// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/toolbar_button.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolTip>
#include <algorithm>

#include "ui/command_table.h"

namespace fundscape {

ToolbarButton::ToolbarButton(int id, bool dropDown, QWidget* parent)
    : QToolButton(parent), id_(id), dropDown_(dropDown) {
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setIconSize(QSize(24, 24));
  setAutoRaise(true);
  if (dropDown_) {
    // An empty menu makes the style draw the arrow; the press never opens it.
    setPopupMode(QToolButton::MenuButtonPopup);
    setMenu(new QMenu(this));
  }
}

QRect ToolbarButton::arrowRect() const {
  if (!dropDown_) return {};
  QStyleOptionToolButton option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
}

QSize ToolbarButton::sizeHint() const {
  // Narrower side margins than the style's, so both toolbars fit the default
  // window width with the texts below the icons.
  QSize hint = QToolButton::sizeHint();
  const int narrowest = iconSize().width() + 8;
  hint.setWidth(std::max(narrowest, hint.width() - 6));
  return hint;
}

void ToolbarButton::mousePressEvent(QMouseEvent* event) {
  if (dropDown_ && event->button() == Qt::LeftButton && arrowRect().contains(event->position().toPoint())) {
    if (onDropDown) onDropDown();
    return;
  }
  QToolButton::mousePressEvent(event);
}

void ToolbarButton::keyPressEvent(QKeyEvent* event) {
  const bool opens = (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) ||
                     event->key() == Qt::Key_F4;
  if (dropDown_ && opens) {
    if (onDropDown) onDropDown();
    return;
  }
  QToolButton::keyPressEvent(event);
}

bool ToolbarButton::event(QEvent* event) {
  // A button whose tooltip text is empty shows none, not its label.
  if (event->type() == QEvent::ToolTip && SetToolTip(id_).empty()) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QToolButton::event(event);
}

}  // namespace fundscape
