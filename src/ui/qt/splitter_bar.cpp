// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/splitter_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace fundscape {

// Draws a coloured bar with a sunken edge and passes mouse actions on to optional callbacks. It
// does not move itself or change its colour while dragged; that is left to whoever sets the
// callbacks.
SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent), color_(0, 255, 0) {
  setCursor(Qt::SizeVerCursor);
  setAccessibleName(tr("Splitter bar"));
  // paintEvent fills the whole rectangle, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SplitterBar::setColor(const QColor& color) {
  color_ = color;
  update();
}

void SplitterBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), color_);
  qDrawShadePanel(&p, rect(), palette(), /*sunken=*/true, 1);
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onPress) onPress();
}

// Mouse tracking is not turned on, so moves arrive only while a button is held.
void SplitterBar::mouseMoveEvent(QMouseEvent*) {
  if (onMove) onMove();
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onRelease) onRelease();
}

// Qt sends this in place of the second press, so a double-click calls onPress once but onRelease
// twice.
void SplitterBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
}

}  // namespace fundscape
