// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/signature.h"

#include <gtest/gtest.h>

#include "update/download_check.h"

namespace fundscape {
namespace {

// Covers the signing format and the checks a download must pass. MakeKeyPair fills a seed and its
// public key, SignPayload appends an 80 byte trailer made with the seed, and HasValidSignature
// checks the result with the key. AcceptedDownload builds on this and also looks at the HTTP
// answer and the announced size.
struct KeyPair {
  SecretSeed seed{};
  PublicKey key{};
  KeyPair() { MakeKeyPair(seed, key); }
};

TEST(ReleaseSignature, TheTrailerIsTheSignatureThenTheMagicText) {
  const KeyPair pair;
  // The literal is split because a hex escape takes in as many hex digits as follow, and the E of
  // ELF is one.
  const std::string payload = "\x7f" "ELF and more";
  const std::string signedBytes = SignPayload(payload, pair.seed);
  ASSERT_EQ(signedBytes.size(), payload.size() + 64 + 16);
  EXPECT_EQ(signedBytes.substr(0, payload.size()), payload);
  EXPECT_EQ(signedBytes.substr(signedBytes.size() - 16), "fundscape-sig-v1");
  EXPECT_TRUE(HasValidSignature(signedBytes, pair.key));
  EXPECT_TRUE(HasValidSignature(SignPayload("", pair.seed), pair.key));
}

TEST(ReleaseSignature, AnyChangeOrAnotherKeyIsRefused) {
  const KeyPair pair, other;
  const std::string good = SignPayload(std::string(1000, 'p'), pair.seed);
  EXPECT_FALSE(HasValidSignature(good, other.key));
  // With a 1000 byte payload these are its first and last bytes, the first and last of the 64
  // signature bytes, and the last byte of the magic text.
  for (std::size_t at : {std::size_t{0}, std::size_t{999}, std::size_t{1000}, std::size_t{1063}, good.size() - 1}) {
    SCOPED_TRACE(at);
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 1);
    EXPECT_FALSE(HasValidSignature(bad, pair.key));
  }
  EXPECT_FALSE(HasValidSignature(good.substr(1), pair.key));
  EXPECT_FALSE(HasValidSignature(good.substr(0, good.size() - 1), pair.key));
  // One byte less than a whole trailer, so there is no room for a signature and the length must be
  // checked before it is read.
  EXPECT_FALSE(HasValidSignature(good.substr(good.size() - 79), pair.key));
  EXPECT_FALSE(HasValidSignature(std::string(1000, 'p'), pair.key));
}

TEST(ReleaseSignature, KeysReadFromHexOnlyWhenWhole) {
  const KeyPair pair;
  const std::string hex = ToHex(pair.key.data(), pair.key.size());
  ASSERT_EQ(hex.size(), 64u);
  // 64 digits make 32 bytes. Surrounding white space is accepted, but 62 or 66 digits are not, nor
  // are 64 characters that include a non-hex one.
  EXPECT_EQ(PublicKeyFromHex(hex), pair.key);
  EXPECT_EQ(PublicKeyFromHex(" " + hex + "\n"), pair.key);
  EXPECT_FALSE(PublicKeyFromHex(""));
  EXPECT_FALSE(PublicKeyFromHex(hex.substr(2)));
  EXPECT_FALSE(PublicKeyFromHex(hex + "00"));
  EXPECT_FALSE(PublicKeyFromHex("zz" + hex.substr(2)));
  EXPECT_EQ(PublicKeyOf(*SecretSeedFromHex(ToHex(pair.seed.data(), pair.seed.size()))), pair.key);
}

TEST(DownloadCheck, OnlyASignedWholeSuccessfulAnswerIsAccepted) {
  const KeyPair pair, other;
  const std::string body = SignPayload("new version", pair.seed);
  const auto size = static_cast<int64_t>(body.size());
  const std::string ok = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n";
  EXPECT_EQ(AcceptedDownload(ok + body, size, pair.key), body);
  // The truncated and longer rows keep the Content-Length of the full body, so the bytes received
  // have to be measured. In the row marked too large, the answer is intact and only the announced
  // size is refused.
  const struct {
    const char* what;
    std::string answer;
    int64_t announced;
    PublicKey key;
  } refused[] = {
      {"other key", ok + body, size, other.key},
      {"truncated", ok + body.substr(0, body.size() - 1), size, pair.key},
      {"longer", ok + body + "x", size, pair.key},
      {"not found", "HTTP/1.0 404 Not Found\r\n\r\n" + body, size, pair.key},
      {"no headers", body, size, pair.key},
      {"too large", ok + body, kMaxDownloadBytes + 1, pair.key},
      {"nothing", "", size, pair.key},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(AcceptedDownload(c.answer, c.announced, c.key));
  }
  // The limit itself is still allowed; zero and negative sizes are not.
  EXPECT_TRUE(DownloadSizeAllowed(kMaxDownloadBytes));
  EXPECT_FALSE(DownloadSizeAllowed(kMaxDownloadBytes + 1));
  EXPECT_FALSE(DownloadSizeAllowed(0));
  EXPECT_FALSE(DownloadSizeAllowed(-5));
}

}  // namespace
}  // namespace fundscape
