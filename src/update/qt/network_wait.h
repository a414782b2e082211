// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting on the network without freezing the window.
#pragma once

#include <functional>

#include "jobs/qt/job_runner.h"

class QWidget;

namespace fundscape {

// What a network wait's job returns: only that it is over.
struct NetworkWaitDone {};
using NetworkWaitRunner = JobRunner<NetworkWaitDone>;

// Runs `wait` as a job of `runner` (the window's background facility, so on
// the runner's worker thread) and returns when it has finished. Meanwhile
// the event loop keeps painting and answering the desktop, while the user's
// input to the program is dropped and no window may close: to the user the
// program is busy, not hung. The window `usable`, when given, takes input
// meanwhile (the progress window's Cancel).
// A job that throws ends the wait as well.
void RunOffThread(NetworkWaitRunner& runner, const std::function<void()>& wait, const QWidget* usable = nullptr);

}  // namespace fundscape
