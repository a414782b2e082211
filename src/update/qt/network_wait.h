// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting on the network without freezing the window.
#pragma once

#include <functional>

class QWidget;

namespace fundscape {

// Runs `wait` on a worker thread and returns when it has finished. Meanwhile
// the event loop keeps painting and answering the desktop, while the user's
// input to the program is dropped and no window may close: to the user the
// program is busy, not hung. The window `usable`, when given, takes input
// meanwhile (the progress window's Cancel).
void RunOffThread(const std::function<void()>& wait, const QWidget* usable = nullptr);

}  // namespace fundscape
