// SPDX-License-Identifier: GPL-3.0-or-later
// fundscape-sign: makes the release key pair and signs built executables for
// the online update. The secret key lives only in the file named on the
// command line, never in the source tree.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "storage/safe_writer.h"
#include "update/signature.h"

namespace fundscape::sign {
namespace {

constexpr const char* kUsage =
    "usage: fundscape-sign keygen SECRET_KEY_FILE\n"
    "       fundscape-sign public SECRET_KEY_FILE\n"
    "       fundscape-sign sign SECRET_KEY_FILE EXECUTABLE SIGNED_OUTPUT\n"
    "       fundscape-sign verify PUBLIC_KEY_HEX SIGNED_FILE\n";

int Fail(const std::string& message, int code = 1) {
  std::fprintf(stderr, "fundscape-sign: %s\n", message.c_str());
  return code;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  bytes = buffer.str();
  return !in.bad();
}

// A new file only the owner may read; an existing key is never overwritten.
int KeyGen(const std::string& secretFile) {
  SecretSeed seed{};
  PublicKey key{};
  MakeKeyPair(seed, key);
  const std::string text = ToHex(seed.data(), seed.size()) + "\n";
  const int fd = ::open(secretFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Fail("cannot create " + secretFile + ": " + std::strerror(errno));
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(secretFile.c_str());
    return Fail("cannot write " + secretFile);
  }
  std::printf("%s\n", ToHex(key.data(), key.size()).c_str());
  return 0;
}

bool ReadSeed(const std::string& secretFile, SecretSeed& seed, std::string& error) {
  std::string text;
  if (!ReadWhole(secretFile, text)) {
    error = "cannot read " + secretFile;
    return false;
  }
  const std::optional<SecretSeed> read = SecretSeedFromHex(text);
  if (!read) {
    error = secretFile + ": not a secret key (64 hex digits)";
    return false;
  }
  seed = *read;
  return true;
}

int Public(const std::string& secretFile) {
  SecretSeed seed{};
  std::string error;
  if (!ReadSeed(secretFile, seed, error)) return Fail(error);
  const PublicKey key = PublicKeyOf(seed);
  std::printf("%s\n", ToHex(key.data(), key.size()).c_str());
  return 0;
}

int Sign(const std::string& secretFile, const std::string& input, const std::string& output) {
  SecretSeed seed{};
  std::string error;
  if (!ReadSeed(secretFile, seed, error)) return Fail(error);
  std::string payload;
  if (!ReadWhole(input, payload)) return Fail("cannot read " + input);
  if (payload.size() >= kSignatureMagic.size() &&
      payload.compare(payload.size() - kSignatureMagic.size(), kSignatureMagic.size(), kSignatureMagic) == 0) {
    return Fail(input + " is already signed");
  }
  struct stat info {};
  const mode_t mode = ::stat(input.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0755;
  if (!WriteFileSafely(output, SignPayload(payload, seed), &error)) return Fail(error);
  ::chmod(output.c_str(), mode);
  return 0;
}

int Verify(const std::string& keyHex, const std::string& file) {
  const std::optional<PublicKey> key = PublicKeyFromHex(keyHex);
  if (!key) return Fail("not a public key (64 hex digits): " + keyHex, 2);
  std::string bytes;
  if (!ReadWhole(file, bytes)) return Fail("cannot read " + file);
  if (!HasValidSignature(bytes, *key)) return Fail(file + ": no valid signature");
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() == 2 && args[0] == "keygen") return KeyGen(args[1]);
  if (args.size() == 2 && args[0] == "public") return Public(args[1]);
  if (args.size() == 4 && args[0] == "sign") return Sign(args[1], args[2], args[3]);
  if (args.size() == 3 && args[0] == "verify") return Verify(args[1], args[2]);
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace
}  // namespace fundscape::sign

int main(int argc, char* argv[]) {
  return fundscape::sign::Run(std::vector<std::string>(argv + 1, argv + argc));
}
