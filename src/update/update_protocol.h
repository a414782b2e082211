// SPDX-License-Identifier: GPL-3.0-or-later
// The update server's HTTP/1.0 requests, one connection each, and reading their answers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "update/update_server.h"

namespace fundscape {

inline constexpr std::size_t kAnswerPiece = 4096;

// The request texts, blanks and line ends exactly as the server expects them.
std::string VersionRequestText(const std::string& versionUrl);
std::string SizeRequestText(const std::string& downloadUrl);
std::string DownloadRequestText(const std::string& downloadUrl);

// Everything after the first CRLF CRLF; empty when there is none.
std::string_view AnswerBody(std::string_view answer);
// The leading number of the answer's body; 0 when there is none.
double ServerVersion(std::string_view answer);
// The number after the first "Content-Length:" (that exact case) up to the
// next CRLF, rounded to a whole number; 0 when the header is missing.
int64_t AnnouncedSize(std::string_view answer);
// The status line is "HTTP/1.x 200 ...".
bool IsSuccessAnswer(std::string_view answer);

// The version and the size request: the answer, at most 4096 bytes, empty
// when the server cannot be reached or does not answer in time.
std::string AskServer(const UpdateServer& server, const std::string& request, int timeoutMs);

// When a download gives up besides the wait for each piece: at `giveUp`, or
// as soon as `cancelled` (asked on the thread that downloads) says so.
struct DownloadLimits {
  std::chrono::steady_clock::time_point giveUp = std::chrono::steady_clock::time_point::max();
  std::function<bool()> cancelled;
};

// The download: nullopt when the connection cannot be opened. Otherwise the
// answer, headers included, received in pieces of at most 4096 bytes until the
// server stops sending or the answer passes `maxBytes`; `progress` hears the
// length received so far after each piece. A download that passes the
// limits' time or is cancelled gives an empty answer.
std::optional<std::string> DownloadAnswer(const UpdateServer& server, const std::string& downloadUrl,
                                          int timeoutMs, std::size_t maxBytes,
                                          const std::function<void(std::size_t)>& progress,
                                          const DownloadLimits& limits = {});

}  // namespace fundscape
