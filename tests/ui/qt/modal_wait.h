// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for a real modal window in a GUI test. Whatever happens (the window
// never comes, or an assertion inside `act` fails), every modal window still
// open is closed when the wait ends, so a failing test cannot hang in exec().
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace fundscape {

// Closes every modal window that is open now; true when there was one.
inline bool CloseModalWindows() {
  bool closed = false;
  for (int guard = 0; guard < 10; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) break;
    closed = true;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
    QApplication::processEvents();
  }
  return closed;
}

// Arms a poll that runs `act` on the first modal window other than
// `previous` to appear within `timeoutMs`, then returns at once: call it just
// before the code that opens the window. Whatever `act` leaves open is closed.
// A failure (no window in time, a failed assertion in `act`) is reported with
// ADD_FAILURE after every modal window was closed.
inline void WhenModal(std::function<void(QWidget*)> act, int timeoutMs = 5000, QWidget* previous = nullptr) {
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  auto poll = std::make_shared<std::function<void()>>();
  QPointer<QWidget> skip(previous);
  *poll = [act = std::move(act), clock, poll, skip, timeoutMs]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    // A window just shown takes the focus when it is activated; give it a moment.
    const bool settled = modal != nullptr && modal->isVisible() && (modal->isActiveWindow() || clock->elapsed() > 500);
    if (modal == nullptr || modal == skip.data() || !settled) {
      if (clock->elapsed() > timeoutMs) {
        ADD_FAILURE() << "no modal window appeared within " << timeoutMs << " ms";
        CloseModalWindows();
        *poll = nullptr;
        return;
      }
      QTimer::singleShot(10, *poll);
      return;
    }
    const bool failedBefore = ::testing::Test::HasFailure();
    act(modal);
    if (!failedBefore && ::testing::Test::HasFailure()) {
      // An assertion inside `act` returned early: nothing may stay open.
      CloseModalWindows();
    }
    // A window `act` meant to close may still be closing; check once more later.
    QPointer<QWidget> opened(modal);
    QTimer::singleShot(timeoutMs, [opened] {
      if (opened && opened->isVisible() && QApplication::activeModalWidget() == opened.data()) {
        ADD_FAILURE() << "a modal window was left open";
        CloseModalWindows();
      }
    });
    *poll = nullptr;
  };
  QTimer::singleShot(10, *poll);
}

}  // namespace fundscape
