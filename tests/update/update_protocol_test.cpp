// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/update_protocol.h"

#include <gtest/gtest.h>

#include "update/check_for_update.h"
#include "update/update_messages.h"
#include "update/update_server.h"
#include "update/version_compare.h"

namespace fundscape {
namespace {

// Checks the text and number steps behind the updater without any network: building the three
// requests, reading version, size and success from a raw answer, comparing versions, choosing a
// server, centring a box and counting percent. The answers are plain strings, so header and body
// edge cases can be written out directly. Most tests loop over a table of inputs and expected
// results, with SCOPED_TRACE naming the failing row. No state passes between tests.
TEST(UpdateProtocol, RequestsAreSpelledAsTheServerExpects) {
  const UpdateServer server{"update.example.org", 80};
  const std::filesystem::path exe = "/opt/Fundscape/FundScape";
  // The doubled blanks and the extra line end belong to the expected text. FakeUpdateServer tells
  // the version request from the download by them: "GET  " with two blanks gets the version
  // answer, "GET " with one gets the download.
  EXPECT_EQ(VersionRequestText(VersionUrl(server, exe)),
            "GET  http://update.example.org/files/fundscape.ver  HTTP/1.0\r\n\r\n\r\n");
  EXPECT_EQ(SizeRequestText(DownloadUrl(server, exe)),
            "HEAD  http://update.example.org/files/fundscape.new  HTTP/1.0\r\n\r\n\r\n");
  EXPECT_EQ(DownloadRequestText(DownloadUrl(server, exe)),
            "GET http://update.example.org/files/fundscape.new HTTP/1.0\r\n\r\n");
  // The local name is the program's full path with ".new" added, keeping its capitals, while the
  // name in the URL is lower case.
  EXPECT_EQ(DownloadFile(exe), std::filesystem::path("/opt/Fundscape/FundScape.new"));
  // A port other than 80 is written into the URL; port 80 is left out, as the requests above show.
  EXPECT_EQ(VersionUrl({"127.0.0.1", 8080}, exe), "http://127.0.0.1:8080/files/fundscape.ver");
  // The host is kept without brackets, and the URL adds them to an IPv6 address so that the port's
  // colon can be told from the address's own.
  EXPECT_EQ(VersionUrl({"::1", 8080}, exe), "http://[::1]:8080/files/fundscape.ver");
}

// The body starts after the first empty line. Blanks and line ends before the number are skipped
// and text after it is ignored, so " 3.10 beta" reads as 3.1. With no body, no number or a number
// too large for a double, the result is 0.
TEST(UpdateProtocol, ServerVersionIsTheBodysLeadingNumber) {
  const struct {
    const char* answer;
    double version;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\n\r\n3.07", 3.07},
      {"HTTP/1.0 200 OK\r\nX: 9\r\n\r\n 3.10 beta\r\n", 3.1},
      {"HTTP/1.0 200 OK\r\n\r\n\r\n3.2", 3.2},  // the body starts with a line end
      {"HTTP/1.0 200 OK\r\n\r\n", 0},
      {"HTTP/1.0 200 OK\r\n\r\nnew", 0},
      {"HTTP/1.0 200 OK\r\n3.07", 0},  // no end of headers: no body
      {"", 0},
      {"HTTP/1.0 200 OK\r\n\r\n1e999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_DOUBLE_EQ(ServerVersion(c.answer), c.version);
  }
}

// Fractions round to the nearest whole number, and a value beyond the int64_t range stops at
// INT64_MAX instead of wrapping. A missing or empty value gives 0, the same as an announced size
// of 0.
TEST(UpdateProtocol, AnnouncedSizeFollowsTheExactHeaderName) {
  const struct {
    const char* answer;
    int64_t size;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\nContent-Length: 1234\r\n\r\n", 1234},
      {"HTTP/1.0 200 OK\r\nContent-Length:77\r\n\r\n", 77},
      {"HTTP/1.0 200 OK\r\nContent-Length: 12.5\r\n\r\n", 12},  // halves to even
      {"HTTP/1.0 200 OK\r\nContent-Length: 13.5\r\n\r\n", 14},
      {"HTTP/1.0 200 OK\r\ncontent-length: 1234\r\n\r\n", 0},
      {"HTTP/1.0 200 OK\r\nCONTENT-LENGTH: 1234\r\n\r\n", 0},
      {"HTTP/1.0 200 OK\r\nServer: x\r\n\r\n", 0},
      {"HTTP/1.0 200 OK\r\nContent-Length: \r\nX: 5\r\n\r\n", 0},
      {"HTTP/1.0 200 OK\r\nContent-Length:\r\n\r\n5", 0},  // an empty value, not the body's number
      {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", INT64_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(AnnouncedSize(c.answer), c.size);
  }
}

// The code must end right after "200", at a blank, a line end or the end of the text, so "2000"
// fails. Other 2xx codes such as 206 fail too.
TEST(UpdateProtocol, OnlyA200StatusLineIsSuccess) {
  const struct {
    const char* answer;
    bool success;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\n\r\nx", true},   {"HTTP/1.1 200 OK\r\n\r\n", true},
      {"HTTP/1.0 200\r\n\r\n", true},       {"HTTP/1.0 200", true},
      {"HTTP/1.0 404 Not Found\r\n", false}, {"HTTP/1.0 2000 OK\r\n", false},
      {"HTTP/1.0 206 Partial\r\n", false},  {"HTTP/2.0 200 OK\r\n", false},
      {"XHTTP/1.0 200 OK\r\n", false},      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(IsSuccessAnswer(c.answer), c.success);
  }
}

// A version is one decimal number, not parts split at the dot: 3.1 is newer than 3.06, and "3.10"
// equals "3.1". A running version that can't be read counts as lower than the server's.
TEST(VersionCompare, VersionsCompareAsDecimalNumbers) {
  const struct {
    double server;
    const char* running;
    bool newer;
  } cases[] = {
      {3.06, "3.06", false}, {3.07, "3.06", true}, {3.1, "3.06", true},  {3.10, "3.06", true},
      {3.05, "3.06", false}, {3.1, "3.10", false}, {4, "3.06", true},    {3.06, "junk", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.running + std::string(" vs ") + std::to_string(c.server));
    EXPECT_EQ(IsNewerVersion(c.server, c.running), c.newer);
  }
  EXPECT_EQ(VersionValue("3.1"), VersionValue("3.10"));
}

// A value is taken whole or not at all: "mirror.lan:0" does not keep its host with the default
// port. A bare "::1" is refused, and an IPv6 address needs brackets, which are removed from the
// stored host.
TEST(UpdateServerChoice, TheEnvironmentNamesHostAndPortOrIsIgnored) {
  const UpdateServer built{"update.example.org", 80};
  const struct {
    const char* value;
    const char* host;
    int port;
  } cases[] = {
      {nullptr, "update.example.org", 80},  {"", "update.example.org", 80},
      {"mirror.lan", "mirror.lan", 80},     {"mirror.lan:8080", "mirror.lan", 8080},
      {"[::1]:81", "::1", 81},              {"[::1]", "::1", 80},
      {"mirror.lan:", "update.example.org", 80},  {"mirror.lan:0", "update.example.org", 80},
      {"mirror.lan:70000", "update.example.org", 80}, {"mirror.lan:80x", "update.example.org", 80},
      {":8080", "update.example.org", 80},  {"::1", "update.example.org", 80},
      {"[::1", "update.example.org", 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "(unset)" : c.value);
    const UpdateServer chosen = ChooseUpdateServer(built, c.value);
    EXPECT_EQ(chosen.host, c.host);
    EXPECT_EQ(chosen.port, c.port);
  }
}

TEST(UpdatePlacement, BoxesAreCentredAsA300By200BoxWouldBe) {
  // The area is x, y, width and height. The left edge is 100 + (800 - 300) / 2 = 350 and the top
  // is 50 + (600 - 200) / 2 = 250.
  EXPECT_EQ(CenterOver(300, 200, {100, 50, 800, 600}), (ScreenPoint{350, 250}));
  EXPECT_EQ(CenterOver(300, 200, {0, 0, 301, 203}), (ScreenPoint{0, 2}));  // 0.5 and 1.5 to even
  // An area smaller than the box gives a place outside it, with no limit at 0: -40 + (100 - 300) /
  // 2 = -140.
  EXPECT_EQ(CenterOver(300, 200, {-40, 10, 100, 100}), (ScreenPoint{-140, -40}));
}

// The received count can pass the announced size because it includes the headers, hence the limit:
// 1100 of 1000 gives 100, not 110. An unknown size of 0 gives 0 instead of a division by zero.
TEST(UpdateProgress, PercentCountsTheHeadersAndStopsAt100) {
  EXPECT_EQ(DownloadPercent(0, 1000), 0);
  EXPECT_EQ(DownloadPercent(505, 1000), 50);  // 50.5 to even
  EXPECT_EQ(DownloadPercent(1000, 1000), 100);
  EXPECT_EQ(DownloadPercent(1100, 1000), 100);
  EXPECT_EQ(DownloadPercent(10, 0), 0);
}

}  // namespace
}  // namespace fundscape
