// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/download_check.h"

#include "update/update_protocol.h"

namespace fundscape {

// Decides whether a download is worth trying by its announced size and, once received, whether its
// body may be used.
bool DownloadSizeAllowed(int64_t announced) { return announced > 0 && announced <= kMaxDownloadBytes; }

std::optional<std::string_view> AcceptedDownload(std::string_view answer, int64_t announced, const PublicKey& key) {
  if (!DownloadSizeAllowed(announced) || !IsSuccessAnswer(answer)) return std::nullopt;
  const std::string_view body = AnswerBody(answer);
  // The cheap length comparison comes first, so a truncated body skips the signature check. The
  // returned view points into the caller's answer and is valid no longer than that.
  if (static_cast<int64_t>(body.size()) != announced || !HasValidSignature(body, key)) return std::nullopt;
  return body;
}

}  // namespace fundscape
