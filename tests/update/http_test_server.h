// SPDX-License-Identifier: GPL-3.0-or-later
// A small HTTP/1.0 server on 127.0.0.1 for the update tests: one connection at
// a time, each answered by the test's route and then closed. Header-only, for
// the core and the window tests alike.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fundscape::testing {

struct TestAnswer {
  std::string bytes;   // sent whole, then the server closes
  bool hang = false;   // read the request and never answer
  int trickleMs = 0;   // nonzero: one byte, then this pause, until all is sent or the client goes
};

// "HTTP/1.0 <status>" + the header lines + CRLF CRLF + body.

class HttpTestServer {
 public:
  using Route = std::function<TestAnswer(const std::string& request)>;

  explicit HttpTestServer(Route route);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const { return port_; }
  // Closes the listening socket: later connections are refused.
  void StopListening();
  std::vector<std::string> requests() const;

 private:
  void Serve();
  void Answer(int fd);

  Route route_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> stopListening_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

namespace detail {

using Clock = std::chrono::steady_clock;

// Waits up to `ms` for something to read; false on a time-out.
inline bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

}  // namespace detail

// "HTTP/1.0 <status>" + the header lines + CRLF CRLF + body.
inline std::string HttpAnswer(const std::string& status, const std::vector<std::string>& headers, const std::string& body) {
  std::string answer = "HTTP/1.0 " + status + "\r\n";
  for (const std::string& header : headers) answer += header + "\r\n";
  return answer + "\r\n" + body;
}

inline HttpTestServer::HttpTestServer(Route route) : route_(std::move(route)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 8) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::abort();
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

inline HttpTestServer::~HttpTestServer() {
  stop_ = true;
  thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

inline void HttpTestServer::StopListening() {
  stopListening_ = true;
  // The serving thread closes the socket; wait until it has.
  const detail::Clock::time_point giveUp = detail::Clock::now() + std::chrono::seconds(5);
  while (detail::Clock::now() < giveUp) {
    {
      std::lock_guard lock(mutex_);
      if (listenFd_ < 0) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

inline std::vector<std::string> HttpTestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

inline void HttpTestServer::Serve() {
  while (!stop_) {
    if (stopListening_) {
      std::lock_guard lock(mutex_);
      if (listenFd_ >= 0) ::close(listenFd_);
      listenFd_ = -1;
      return;
    }
    if (!detail::Readable(listenFd_, 10)) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Answer(fd);
    ::close(fd);
  }
}

inline void HttpTestServer::Answer(int fd) {
  std::string request;
  const detail::Clock::time_point giveUp = detail::Clock::now() + std::chrono::seconds(5);
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && detail::Clock::now() < giveUp && !stop_) {
    if (!detail::Readable(fd, 10)) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // Whatever follows the request's end (the extra CRLF) is read too, so that
  // closing the socket sends a clean end rather than a reset.
  while (detail::Readable(fd, 20)) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  const TestAnswer answer = route_(request);
  if (!answer.hang) {
    std::size_t sent = 0;
    while (sent < answer.bytes.size() && !stop_) {
      const std::size_t most = answer.trickleMs > 0 ? 1 : answer.bytes.size() - sent;
      const ssize_t n = ::send(fd, answer.bytes.data() + sent, most, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
      if (answer.trickleMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.trickleMs));
    }
    ::shutdown(fd, SHUT_WR);
  }
  // Until the client closes: a hanging answer holds the connection open meanwhile.
  while (!stop_) {
    if (!detail::Readable(fd, 10)) continue;
    if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
  }
}

}  // namespace fundscape::testing
