// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/tcp_client.h"

#include <gtest/gtest.h>

#include "http_test_server.h"

namespace fundscape {
namespace {

using testing::HttpTestServer;
using testing::TestAnswer;

// Exercises TcpConnection against a local HttpTestServer: Open, then Send, then Receive or
// ReceiveUpTo. The server answers only after a blank line, so each Send ends with one. An empty
// string from Receive ends the reading loop; 10000 bytes need at least three pieces of up to 4096.
TEST(TcpClient, SendsAndReceivesUntilThePeerCloses) {
  const std::string big(10000, 'b');
  HttpTestServer server([&](const std::string&) { return TestAnswer{big}; });
  std::optional<TcpConnection> connection = TcpConnection::Open("127.0.0.1", server.port(), 2000);
  ASSERT_TRUE(connection);
  ASSERT_TRUE(connection->Send("PING\r\n\r\n"));
  std::string received;
  for (std::string piece; !(piece = connection->Receive(4096)).empty();) {
    EXPECT_LE(piece.size(), 4096u);
    received += piece;
  }
  EXPECT_EQ(received, big);
  EXPECT_EQ(server.requests().at(0), "PING\r\n\r\n");
}

TEST(TcpClient, ReceiveUpToStopsAtTheLimit) {
  HttpTestServer server([](const std::string&) { return TestAnswer{std::string(5000, 'x')}; });
  std::optional<TcpConnection> connection = TcpConnection::Open("127.0.0.1", server.port(), 2000);
  ASSERT_TRUE(connection);
  ASSERT_TRUE(connection->Send("\r\n\r\n"));
  // The server sends 5000 bytes, so 904 stay unread.
  EXPECT_EQ(connection->ReceiveUpTo(4096), std::string(4096, 'x'));
}

TEST(TcpClient, ARefusedOrUnknownServerGivesNoConnection) {
  int port = 0;
  {
    // Destroyed at the end of the block, which leaves a port where nobody listens.
    HttpTestServer gone([](const std::string&) { return TestAnswer{}; });
    port = gone.port();
  }
  EXPECT_FALSE(TcpConnection::Open("127.0.0.1", port, 2000));
  // Names under .invalid are reserved and do not resolve.
  EXPECT_FALSE(TcpConnection::Open("no-such-host.invalid", 80, 2000));
}

TEST(TcpClient, ASilentServerEndsTheWaitAtTheTimeOut) {
  HttpTestServer server([](const std::string&) { return TestAnswer{"", true}; });
  std::optional<TcpConnection> connection = TcpConnection::Open("127.0.0.1", server.port(), 100);
  ASSERT_TRUE(connection);
  ASSERT_TRUE(connection->Send("GET / HTTP/1.0\r\n\r\n"));
  // A time-out gives the same empty string as a closed connection.
  EXPECT_EQ(connection->Receive(4096), "");
  EXPECT_EQ(connection->ReceiveUpTo(4096), "");
}

}  // namespace
}  // namespace fundscape
