// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real fundscape-sign executable.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../storage/temp_folder.h"
#include "update/signature.h"

namespace fundscape {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileText;
using testing::TempFolder;
using testing::WriteFileText;

// The default -1 lies outside the 0 to 255 of a real exit status, so a tool that never ran or was
// killed by a signal cannot look like one that exited by itself.
struct Result {
  int code = -1;
  std::string out;
};

// The arguments go to a shell unchanged, so paths must come through Quoted. Standard error is
// dropped: out holds standard output alone.
Result Sign(const std::string& arguments) {
  const std::string command = std::string(FUNDSCAPE_SIGN_EXE) + " " + arguments + " 2>/dev/null";
  Result result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.out += buffer;
  // pclose waits for the tool and returns a wait status, not the exit code, hence the macros.
  const int status = ::pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The path must hold no single quote itself, as that would end the quoting early.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(SignTool, MakesAKeyOnlyItsOwnerReadsAndSignsWithIt) {
  TempFolder dir;
  const fs::path secret = dir / "release.key";
  const Result made = Sign("keygen " + Quoted(secret));
  ASSERT_EQ(made.code, 0);
  const std::optional<PublicKey> key = PublicKeyFromHex(made.out);
  ASSERT_TRUE(key) << made.out;
  // An exact match, mode 0600: one more bit for group or others fails.
  EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Sign("public " + Quoted(secret)).out, made.out);
  // An existing key is never overwritten.
  const std::string before = ReadFileText(secret);
  EXPECT_NE(Sign("keygen " + Quoted(secret)).code, 0);
  EXPECT_EQ(ReadFileText(secret), before);

  WriteFileText(dir / "fundscape", "built program");
  fs::permissions(dir / "fundscape", fs::perms(0755));
  ASSERT_EQ(Sign("sign " + Quoted(secret) + " " + Quoted(dir / "fundscape") + " " + Quoted(dir / "fundscape.new")).code, 0);
  const std::string signedBytes = ReadFileText(dir / "fundscape.new");
  // "built program" is 13 bytes long; signing must leave them unchanged at the front.
  EXPECT_EQ(signedBytes.substr(0, 13), "built program");
  EXPECT_TRUE(HasValidSignature(signedBytes, *key));
  // The mode set on the input above has to reach the signed copy, or it could not be executed.
  EXPECT_EQ(fs::status(dir / "fundscape.new").permissions(), fs::perms(0755));
  // The first 64 characters are the 32 key bytes in hex; the cut drops a line ending after them.
  EXPECT_EQ(Sign("verify " + made.out.substr(0, 64) + " " + Quoted(dir / "fundscape.new")).code, 0);

  // Signing twice is refused; another key does not verify.
  EXPECT_NE(Sign("sign " + Quoted(secret) + " " + Quoted(dir / "fundscape.new") + " " + Quoted(dir / "twice")).code, 0);
  EXPECT_FALSE(fs::exists(dir / "twice"));
  SecretSeed otherSeed{};
  PublicKey other{};
  MakeKeyPair(otherSeed, other);
  EXPECT_NE(Sign("verify " + ToHex(other.data(), other.size()) + " " + Quoted(dir / "fundscape.new")).code, 0);
}

TEST(SignTool, RefusesWhatIsNoKeyOrNoCommand) {
  TempFolder dir;
  WriteFileText(dir / "not.key", "secret words");
  WriteFileText(dir / "program", "x");
  EXPECT_NE(Sign("sign " + Quoted(dir / "not.key") + " " + Quoted(dir / "program") + " " + Quoted(dir / "out")).code, 0);
  EXPECT_FALSE(fs::exists(dir / "out"));
  // Wrong usage is told apart by exactly 2, while the refused key above need only be non-zero.
  EXPECT_EQ(Sign("").code, 2);
  EXPECT_EQ(Sign("sign only-one").code, 2);
}

}  // namespace
}  // namespace fundscape
