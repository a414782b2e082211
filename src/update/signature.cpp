// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/signature.h"

#include <sodium.h>

#include <cstdlib>

namespace fundscape {
namespace {

// Creates and checks the Ed25519 signature at the end of a release file, and converts keys to and
// from hex. SignPayload appends signature and magic to the bytes, and HasValidSignature takes the
// same layout apart from the end. Functions that draw random bytes or use keys call InitSodium
// first, which ends the program if the library cannot start.
void InitSodium() {
  // Safe to call again and from any thread; fails only without a random source.
  if (sodium_init() < 0) std::abort();
}

template <std::size_t N>
std::optional<std::array<unsigned char, N>> FromHex(std::string_view hex) {
  while (!hex.empty() && (hex.front() == ' ' || hex.front() == '\t')) hex.remove_prefix(1);
  while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t' || hex.back() == '\r' || hex.back() == '\n')) {
    hex.remove_suffix(1);
  }
  std::array<unsigned char, N> bytes{};
  // Exactly two digits per byte, so 64 characters for a 32-byte key; blanks inside the text are
  // not skipped and make it fail.
  if (hex.size() != 2 * N) return std::nullopt;
  std::size_t length = 0;
  if (sodium_hex2bin(bytes.data(), N, hex.data(), hex.size(), nullptr, &length, nullptr) != 0 || length != N) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<PublicKey> PublicKeyFromHex(std::string_view hex) { return FromHex<32>(hex); }
std::optional<SecretSeed> SecretSeedFromHex(std::string_view hex) { return FromHex<32>(hex); }

std::string ToHex(const unsigned char* bytes, std::size_t count) {
  // One character more than the digits, because sodium_bin2hex also writes a terminating zero,
  // which is taken off again below.
  std::string hex(2 * count + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, count);
  hex.pop_back();
  return hex;
}

void MakeKeyPair(SecretSeed& seed, PublicKey& key) {
  InitSodium();
  randombytes_buf(seed.data(), seed.size());
  // Derived from the seed just drawn, so the two outputs belong together.
  key = PublicKeyOf(seed);
}

PublicKey PublicKeyOf(const SecretSeed& seed) {
  InitSodium();
  PublicKey key{};
  unsigned char secret[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(key.data(), secret, seed.data());
  // The expanded secret key is needed just for the derivation; sodium_memzero is used because a
  // plain memset could be optimised away.
  sodium_memzero(secret, sizeof secret);
  return key;
}

// Signs the payload alone, then appends 64 signature bytes and the 16 of the magic: 1000 bytes
// become 1080.
std::string SignPayload(std::string_view payload, const SecretSeed& seed) {
  InitSodium();
  unsigned char key[crypto_sign_PUBLICKEYBYTES];
  unsigned char secret[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(key, secret, seed.data());
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                       secret);
  sodium_memzero(secret, sizeof secret);
  std::string out(payload);
  out.append(reinterpret_cast<const char*>(signature), sizeof signature);
  out.append(kSignatureMagic);
  return out;
}

bool HasValidSignature(std::string_view signedBytes, const PublicKey& key) {
  static_assert(crypto_sign_BYTES == kSignatureBytes && crypto_sign_PUBLICKEYBYTES == 32);
  // Keeps the subtractions below from wrapping around on input shorter than a trailer.
  if (signedBytes.size() < kTrailerBytes) return false;
  if (signedBytes.substr(signedBytes.size() - kSignatureMagic.size()) != kSignatureMagic) return false;
  InitSodium();
  const std::size_t payload = signedBytes.size() - kTrailerBytes;
  const auto* bytes = reinterpret_cast<const unsigned char*>(signedBytes.data());
  // For 1080 bytes the payload is the first 1000 and the signature starts at offset 1000. The
  // magic is not part of the signed bytes, and sodium reports success as 0.
  return crypto_sign_verify_detached(bytes + payload, bytes, payload, key.data()) == 0;
}

}  // namespace fundscape
