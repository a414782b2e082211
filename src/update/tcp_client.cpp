// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/tcp_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace fundscape {
namespace {

using Clock = std::chrono::steady_clock;

// A TCP client whose connecting, sending and receiving are bounded by deadlines on the steady
// clock. Sockets are non-blocking: a call is tried first, and when it would block, WaitFor polls
// for the time left and the call is tried again. MillisecondsLeft stops at 0 because poll takes a
// negative time-out as waiting forever. A TcpConnection owns its descriptor, with -1 meaning none,
// and passes it on when moved.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the socket is ready for `events`; false on a time-out or an error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    // The time left is worked out anew in each round, so interruptions by signals do not lengthen
    // the wait.
    const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (n > 0) return true;  // errors and hang-ups show in the following call
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

int ConnectOne(const addrinfo& address, Clock::time_point deadline) {
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address.ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
  // A socket that becomes writable has finished its attempt, not necessarily with success;
  // SO_ERROR tells which.
  if (errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline)) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

std::optional<TcpConnection> TcpConnection::Open(const std::string& host, int port, int timeoutMs) {
  // One deadline covers all addresses together, and the time spent on the name lookup counts
  // against it.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  addrinfo hints{};
  // Accepts IPv4 and IPv6 addresses alike; they are tried in the resolver's order until one
  // connects.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  // The name lookup itself is bounded by the resolver's own time-outs.
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return std::nullopt;
  int fd = -1;
  for (const addrinfo* a = found; a != nullptr && fd < 0 && MillisecondsLeft(deadline) > 0; a = a->ai_next) {
    fd = ConnectOne(*a, deadline);
  }
  ::freeaddrinfo(found);
  if (fd < 0) return std::nullopt;
  return TcpConnection(fd, timeoutMs);
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
TcpConnection::TcpConnection(TcpConnection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), timeoutMs_(other.timeoutMs_) {}

TcpConnection& TcpConnection::operator=(TcpConnection&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far must be closed before it is overwritten, or it would leak.
    Close();
    fd_ = std::exchange(other.fd_, -1);
    timeoutMs_ = other.timeoutMs_;
  }
  return *this;
}

TcpConnection::~TcpConnection() { Close(); }

// The time-out applies to the whole text, not to each piece. After false, part of it may already
// have been sent.
bool TcpConnection::Send(std::string_view bytes) {
  if (fd_ < 0) return false;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL, writing to a connection the other side has closed would raise SIGPIPE
    // and by default end the program.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd_, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::string TcpConnection::Receive(std::size_t maxBytes) {
  return ReceiveBefore(maxBytes, Clock::now() + std::chrono::milliseconds(timeoutMs_));
}

// True also when the other side has closed or an error is pending, since poll reports those too;
// the next receive then shows it.
bool TcpConnection::WaitReadable(int ms) {
  return fd_ >= 0 && WaitFor(fd_, POLLIN, Clock::now() + std::chrono::milliseconds(ms));
}

// Collects pieces until the limit, the end of the stream, an error or the time-out, and returns
// what has arrived in each case. The pieces share one deadline, so a slow trickle cannot stretch
// the wait.
std::string TcpConnection::ReceiveUpTo(std::size_t maxBytes) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
  std::string answer;
  while (answer.size() < maxBytes) {
    const std::string piece = ReceiveBefore(maxBytes - answer.size(), deadline);
    if (piece.empty()) break;
    answer += piece;
  }
  return answer;
}

// Returns the first piece available, at most `maxBytes` long. An empty result means closed, failed
// or timed out without telling which.
std::string TcpConnection::ReceiveBefore(std::size_t maxBytes, std::chrono::steady_clock::time_point deadline) {
  if (fd_ < 0 || maxBytes == 0) return {};
  std::string piece(maxBytes, '\0');
  for (;;) {
    const ssize_t n = ::recv(fd_, piece.data(), piece.size(), 0);
    if (n >= 0) {
      // Reading 0 bytes marks the end of the stream and leaves the piece empty.
      piece.resize(static_cast<std::size_t>(n));
      return piece;
    }
    if (errno == EINTR) continue;
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || !WaitFor(fd_, POLLIN, deadline)) return {};
  }
}

void TcpConnection::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second call harmless; the number could by then belong to another file.
  fd_ = -1;
}

}  // namespace fundscape
