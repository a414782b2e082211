// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/end_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace fundscape {
namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGINT, SIGHUP};

// The one pipe of the process: [0] read by the loop, [1] written by the handler.
int pipeFds[2] = {-1, -1};

// Async-signal-safe: one write of the signal's number, errno kept. A full
// pipe means an end is already on its way.
extern "C" void OnEndSignal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
  errno = saved;
}

}  // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
  if (pipeFds[0] >= 0) throw std::logic_error("EndSignals: one per process");
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeFds) != 0) return;
  notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::Drain);
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kEndSignals) ::sigaction(number, &action, nullptr);
}

EndSignals::~EndSignals() {
  for (const int number : kEndSignals) ::signal(number, SIG_DFL);
  delete notifier_;
  for (int& fd : pipeFds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void EndSignals::Drain() {
  unsigned char bytes[16];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) emit Ended(bytes[i]);
  }
}

}  // namespace fundscape
