// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/qt/network_wait.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <string>

namespace fundscape {
namespace {

// Drops what the user does (it is not queued for later) and refuses closes.
class BusyFilter : public QObject {
 public:
  explicit BusyFilter(const QWidget* usable) : usable_(usable) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (InUsable(watched) && event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
        return true;
      case QEvent::Close:
        event->ignore();
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  // The usable window, its widgets and the platform window that carries them.
  bool InUsable(QObject* watched) const {
    if (usable_ == nullptr) return false;
    if (watched->isWindowType()) return watched == usable_->windowHandle();
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget != nullptr && (widget == usable_ || usable_->isAncestorOf(widget));
  }

  QPointer<const QWidget> usable_;
};

}  // namespace

void RunOffThread(NetworkWaitRunner& runner, const std::function<void()>& wait, const QWidget* usable) {
  BusyFilter busy(usable);
  qApp->installEventFilter(&busy);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  QEventLoop loop;
  bool over = false;
  auto end = [&] {
    over = true;
    loop.quit();
  };
  // The wait holds no stop point of its own: the network's time-out bounds it.
  runner.Start(
      [&wait](const JobControl<NetworkWaitDone>&) {
        wait();
        return NetworkWaitDone{};
      },
      {.done = [&](NetworkWaitDone&&) { end(); }, .partial = {}, .failed = [&](const std::string&) { end(); }});
  if (!over) loop.exec();
  QApplication::restoreOverrideCursor();
  qApp->removeEventFilter(&busy);
}

}  // namespace fundscape
