// SPDX-License-Identifier: GPL-3.0-or-later
// The release signature carried at the end of a downloadable executable.
//
// Layout: the executable's bytes, then a 64-byte Ed25519 signature over those
// bytes, then the 16 characters "fundscape-sig-v1". The file keeps running as
// before: nothing reads past the end of an ELF image.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fundscape {

inline constexpr std::string_view kSignatureMagic = "fundscape-sig-v1";
inline constexpr std::size_t kSignatureBytes = 64;
inline constexpr std::size_t kTrailerBytes = kSignatureBytes + kSignatureMagic.size();

using PublicKey = std::array<unsigned char, 32>;
using SecretSeed = std::array<unsigned char, 32>;

// 64 hex digits, either case, surrounding blanks and line ends ignored; nullopt otherwise.
std::optional<PublicKey> PublicKeyFromHex(std::string_view hex);
std::optional<SecretSeed> SecretSeedFromHex(std::string_view hex);
std::string ToHex(const unsigned char* bytes, std::size_t count);

// A fresh key pair from the system's random source.
void MakeKeyPair(SecretSeed& seed, PublicKey& key);
PublicKey PublicKeyOf(const SecretSeed& seed);

// The payload with its trailer appended.
std::string SignPayload(std::string_view payload, const SecretSeed& seed);

// Whether `signedBytes` ends in a trailer whose signature the key proves.
bool HasValidSignature(std::string_view signedBytes, const PublicKey& key);

}  // namespace fundscape
