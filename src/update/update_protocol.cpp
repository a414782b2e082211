// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/update_protocol.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/number_text.h"
#include "update/tcp_client.h"

namespace fundscape {
namespace {

// Talks to the update server over one TcpConnection per request and picks the answers apart as
// plain text. AskServer fetches a short answer; ServerVersion and AnnouncedSize read such an
// answer whole, headers included. DownloadAnswer collects the file's answer in memory and looks at
// its limits between short waits. Failures come back as values: an empty string, 0 or nullopt.
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

}  // namespace

std::string VersionRequestText(const std::string& versionUrl) {
  return "GET  " + versionUrl + "  HTTP/1.0\r\n\r\n\r\n";
}

std::string SizeRequestText(const std::string& downloadUrl) {
  return "HEAD  " + downloadUrl + "  HTTP/1.0\r\n\r\n\r\n";
}

std::string DownloadRequestText(const std::string& downloadUrl) {
  return "GET " + downloadUrl + " HTTP/1.0\r\n\r\n";
}

// The result is a view into `answer`, so the text behind it must outlive it.
std::string_view AnswerBody(std::string_view answer) {
  const std::size_t end = answer.find(kHeadEnd);
  return end == std::string_view::npos ? std::string_view() : answer.substr(end + kHeadEnd.size());
}

double ServerVersion(std::string_view answer) {
  const double v = TextToNumber(AnswerBody(answer));
  return std::isfinite(v) ? v : 0.0;
}

int64_t AnnouncedSize(std::string_view answer) {
  constexpr std::string_view kHeader = "Content-Length:";
  const std::size_t at = answer.find(kHeader);
  if (at == std::string_view::npos) return 0;
  std::string_view value = answer.substr(at + kHeader.size());
  value = value.substr(0, value.find(kCrLf));
  // Casting NaN or a value beyond int64_t is undefined, so the negated test below catches both
  // before the cast.
  const double size = std::nearbyint(TextToNumber(value));
  // Out of range either way: far beyond any size the update accepts.
  if (!(std::fabs(size) < 9.0e18)) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(size);
}

bool IsSuccessAnswer(std::string_view answer) {
  constexpr std::string_view kVersion = "HTTP/1.";
  // At least 12 characters: "HTTP/1.1 200" passes, and so does "HTTP/1.1 200 OK", while "HTTP/1.1
  // 2000" fails on its fifth status character, '0'.
  if (answer.substr(0, kVersion.size()) != kVersion || answer.size() < kVersion.size() + 5) return false;
  const char minor = answer[kVersion.size()];
  if (minor < '0' || minor > '9') return false;
  const std::string_view status = answer.substr(kVersion.size() + 1, 5);
  return status.substr(0, 4) == " 200" && (status.size() == 4 || status[4] == ' ' || status[4] == '\r');
}

std::string AskServer(const UpdateServer& server, const std::string& request, int timeoutMs) {
  std::optional<TcpConnection> connection = TcpConnection::Open(server.host, server.port, timeoutMs);
  if (!connection || !connection->Send(request)) return {};
  // Up to the whole 4096 bytes: one receive may return only the headers.
  std::string answer = connection->ReceiveUpTo(kAnswerPiece);
  connection->Close();
  return answer;
}

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting download looks at its limits.
constexpr int kLimitCheckMs = 50;

// Clamped to 0..50: 120 ms left gives 50, 30 gives 30, a past time 0. The maximum time point
// stands for no limit and is answered before any subtraction.
int MillisecondsUntil(Clock::time_point when) {
  if (when == Clock::time_point::max()) return kLimitCheckMs;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
  return left > 0 ? static_cast<int>(std::min<long long>(left, kLimitCheckMs)) : 0;
}

}  // namespace

std::optional<std::string> DownloadAnswer(const UpdateServer& server, const std::string& downloadUrl,
                                          int timeoutMs, std::size_t maxBytes,
                                          const std::function<void(std::size_t)>& progress,
                                          const DownloadLimits& limits) {
  const auto overLimits = [&limits] {
    return Clock::now() >= limits.giveUp || (limits.cancelled && limits.cancelled());
  };
  std::optional<TcpConnection> connection = TcpConnection::Open(server.host, server.port, timeoutMs);
  if (!connection) return std::nullopt;
  std::string answer;
  if (connection->Send(DownloadRequestText(downloadUrl))) {
    // The size is tested before each piece, so the answer can pass `maxBytes` by up to 4096 bytes:
    // with 10000, full pieces stop at 12288.
    while (answer.size() <= maxBytes) {
      // Each piece may take the whole time-out, but the limits are looked at meanwhile.
      const Clock::time_point pieceDeadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
      bool readable = false;
      while (!readable && !overLimits() && Clock::now() < pieceDeadline) {
        readable = connection->WaitReadable(
            std::min(MillisecondsUntil(pieceDeadline), MillisecondsUntil(limits.giveUp)));
      }
      // Asked again because data may have arrived just as the limits passed; clearing drops the
      // partial file.
      if (overLimits()) {
        answer.clear();
        break;
      }
      // A piece that times out ends the loop but keeps what arrived, so the result may be
      // incomplete.
      if (!readable) break;
      const std::string piece = connection->Receive(kAnswerPiece);
      if (piece.empty()) break;
      answer += piece;
      if (progress) progress(answer.size());
    }
  }
  connection->Close();
  return answer;
}

}  // namespace fundscape
