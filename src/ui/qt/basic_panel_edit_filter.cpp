// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/basic_panel_edit_filter.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "ui/qt/basic_panel.h"
#include "ui/basic_panel_lists.h"

namespace fundscape {

namespace {

constexpr int kNotch = 120;

bool IsEnter(const QEvent* event) {
  const auto* k = static_cast<const QKeyEvent*>(event);
  return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
         (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

NewEditProc::NewEditProc(BasicPanel* panel) : QObject(panel), panel_(panel) {}

void NewEditProc::Attach(QComboBox* combo) {
  combo->installEventFilter(this);
  if (QLineEdit* edit = combo->lineEdit()) edit->installEventFilter(this);
}

QComboBox* NewEditProc::ComboOf(QObject* watched) const {
  if (auto* c = qobject_cast<QComboBox*>(watched)) return c;
  if (auto* e = qobject_cast<QLineEdit*>(watched)) return qobject_cast<QComboBox*>(e->parentWidget());
  return nullptr;
}

bool NewEditProc::DeliverQuietly(QComboBox* combo, QObject* watched, QEvent* event) {
  const QSignalBlocker block(combo);
  delivering_ = true;
  watched->event(event);
  delivering_ = false;
  return true;
}

bool NewEditProc::eventFilter(QObject* watched, QEvent* event) {
  if (delivering_) return false;
  QComboBox* combo = ComboOf(watched);
  if (!combo) return false;
  // The box holds the keyboard focus for its edit field and hands it focus and
  // key events itself; the mouse reaches the edit field directly.

  switch (event->type()) {
    case QEvent::FocusOut: {
      if (!panel_->Active()) return false;
      // The box's own list and the edit popup take the focus only for a moment,
      // and a window that goes inactive gets its field back when it returns.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
          QApplication::activePopupWidget())
        return false;
      emit panel_->rebuildRequested();
      return DeliverQuietly(combo, watched, event);
    }
    case QEvent::ShortcutOverride:
      // Enter belongs to the field, not to a window shortcut.
      if (IsEnter(event)) {
        event->accept();
        return true;
      }
      return false;
    case QEvent::KeyPress:
      if (!IsEnter(event) || !panel_->Active()) return false;
      emit panel_->rebuildRequested();
      return DeliverQuietly(combo, watched, event);
    case QEvent::Wheel:
      if (!panel_->Active()) return false;
      return Wheel(combo, static_cast<QWheelEvent*>(event));
    case QEvent::ContextMenu:
      // The context-menu key and a right click on the arrow reach the box,
      // which would hand them to the field's own menu.
      panel_->PopupEditMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    default:
      return false;
  }
}

bool NewEditProc::Wheel(QComboBox* combo, QWheelEvent* event) {
  if (combo->view() && combo->view()->isVisible()) return false;  // the open list scrolls itself
  if (wheelTarget_ != combo) {
    wheelTarget_ = combo;
    wheelRest_ = 0;
  }
  const int d = event->angleDelta().y();
  // A touchpad sends many small steps: they count once they add up to a notch,
  // and a turn back starts the count again.
  if ((d > 0 && wheelRest_ < 0) || (d < 0 && wheelRest_ > 0)) wheelRest_ = 0;
  wheelRest_ += d;
  int notches = wheelRest_ / kNotch;
  wheelRest_ -= notches * kNotch;
  event->accept();

  const int id = combo->objectName().mid(1).toInt();
  const auto& items = BasicPanelItems(id);
  for (; notches != 0; notches += notches > 0 ? -1 : 1) {
    const int step = notches > 0 ? kNotch : -kNotch;
    const int snap = WheelSnapIndex(items, combo->currentText().toStdString(), step);
    if (snap < 0) {
      wheelRest_ = 0;
      break;
    }
    {
      const QSignalBlocker block(combo);
      combo->setCurrentIndex(snap);
      combo->setEditText(combo->itemText(snap));
    }
    // Then the box's own wheel step, one item per notch.
    QWheelEvent notch(event->position(), event->globalPosition(), QPoint(), QPoint(0, step),
                      event->buttons(), event->modifiers(), Qt::NoScrollPhase, false);
    delivering_ = true;
    QCoreApplication::sendEvent(combo, &notch);
    delivering_ = false;
  }
  return true;
}

}  // namespace fundscape
