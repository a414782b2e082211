// SPDX-License-Identifier: GPL-3.0-or-later
// A TCP client on POSIX sockets in which every wait has a deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fundscape {

inline constexpr int kNetworkTimeoutMs = 60000;

class TcpConnection {
 public:
  // Resolves the host and connects to the first address that answers within
  // timeoutMs; nullopt when none does. Later sends and receives wait as long.
  static std::optional<TcpConnection> Open(const std::string& host, int port, int timeoutMs = kNetworkTimeoutMs);

  TcpConnection(TcpConnection&& other) noexcept;
  TcpConnection& operator=(TcpConnection&& other) noexcept;
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;
  ~TcpConnection();

  // Sends all of `bytes`; false on an error or when the peer stops taking them in time.
  bool Send(std::string_view bytes);
  // One receive of at most `maxBytes`: empty when the peer closed, on an error or a time-out.
  std::string Receive(std::size_t maxBytes);
  // Waits up to `ms` for something to receive (or the peer's close or an
  // error, which the next Receive reports); false when nothing came in time.
  bool WaitReadable(int ms);
  // Receives until `maxBytes` arrived, the peer closed or the time-out passed.
  std::string ReceiveUpTo(std::size_t maxBytes);
  void Close();

 private:
  TcpConnection(int fd, int timeoutMs) : fd_(fd), timeoutMs_(timeoutMs) {}
  std::string ReceiveBefore(std::size_t maxBytes, std::chrono::steady_clock::time_point deadline);
  int fd_ = -1;
  int timeoutMs_ = kNetworkTimeoutMs;
};

}  // namespace fundscape
