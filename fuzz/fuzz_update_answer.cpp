// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary answers of the update server through everything that reads them:
// the body, the version, the announced size, the status and the download
// check. The input is also sent back as a correctly signed download, which
// must be accepted whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "model/version.h"
#include "update/download_check.h"
#include "update/signature.h"
#include "update/update_protocol.h"
#include "update/version_compare.h"

namespace {

using namespace fundscape;

// A fixed key pair of the fuzzer's own: no real release key is involved.
const SecretSeed& Seed() {
  static const SecretSeed seed = [] {
    SecretSeed s{};
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<unsigned char>(i * 7 + 1);
    return s;
  }();
  return seed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const PublicKey key = PublicKeyOf(Seed());
  const std::string_view answer(reinterpret_cast<const char*>(data), size);

  const std::string_view body = AnswerBody(answer);
  FUZZ_CHECK(body.empty() || body.data() + body.size() == answer.data() + answer.size(), "body not at the end");
  IsNewerVersion(ServerVersion(answer), kVersionText);
  const int64_t announced = AnnouncedSize(answer);
  IsSuccessAnswer(answer);
  DownloadSizeAllowed(announced);
  if (const auto accepted = AcceptedDownload(answer, announced, key)) {
    FUZZ_CHECK(static_cast<int64_t>(accepted->size()) == announced, "accepted a body of another size");
    FUZZ_CHECK(HasValidSignature(*accepted, key), "accepted an unsigned body");
  }

  const std::string signedBody = SignPayload(answer, Seed());
  const std::string download = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(signedBody.size()) +
                               "\r\n\r\n" + signedBody;
  const auto accepted = AcceptedDownload(download, AnnouncedSize(download), key);
  FUZZ_CHECK(accepted && *accepted == signedBody, "a correctly signed download was refused");
  return 0;
}
