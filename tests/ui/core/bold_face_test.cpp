// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/bold_face.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace fundscape {
namespace {

// Checks that UnmarkedBoldFace changes just the weight and the bold flags of a font file, and that
// it refuses a damaged one. Put and Get handle the format's big-endian numbers, and BoldFile
// builds a 194-byte file with two tables. The first test compares the result with its input byte
// by byte; the second breaks one thing at a time and expects no result.
void Put(std::string& s, std::size_t at, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) s[at + i] = static_cast<char>(v & 0xFF);
}
uint32_t Get(const std::string& s, std::size_t at, int bytes) {
  uint32_t v = 0;
  // The cast keeps bytes from 0x80 up from being sign-extended into the higher bits.
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// A font file of a table directory, an OS/2 table of 96 bytes at 44 and a
// head table of 54 bytes at 140, marked bold three ways.
constexpr std::size_t kOs2 = 44;
constexpr std::size_t kHead = 140;
std::string BoldFile(uint32_t version = 0x00010000) {
  std::string s(kHead + 54, '\x5A');
  Put(s, 0, version, 4);
  Put(s, 4, 2, 2);
  s.replace(12, 4, "OS/2");
  Put(s, 20, kOs2, 4);
  Put(s, 24, 96, 4);
  s.replace(28, 4, "head");
  // The second record starts at 28, so its offset is at 36 and its length at 40.
  Put(s, 36, kHead, 4);
  Put(s, 40, 54, 4);
  Put(s, kOs2 + 4, 700, 2);
  Put(s, kOs2 + 62, 0xA0, 2);  // bold, and use-typo-metrics
  Put(s, kHead + 44, 0x0003, 2);  // bold, italic
  return s;
}

TEST(BoldFace, ClearsTheBoldFlagsAndLowersTheWeightOnly) {
  for (uint32_t version : {0x00010000u, 0x4F54544Fu, 0x74727565u}) {
    const std::string in = BoldFile(version);
    const std::optional<std::string> out = UnmarkedBoldFace(in);
    ASSERT_TRUE(out) << version;
    ASSERT_EQ(out->size(), in.size());
    EXPECT_EQ(Get(*out, kOs2 + 4, 2), static_cast<uint32_t>(kUnmarkedBoldWeight));
    // 0xA0 is 0x20 for bold plus 0x80, and only the 0x20 may go.
    EXPECT_EQ(Get(*out, kOs2 + 62, 2), 0x80u);  // other bits kept
    EXPECT_EQ(Get(*out, kHead + 44, 2), 0x0002u);
    for (std::size_t i = 0; i < in.size(); ++i) {
      const bool patched = (i >= kOs2 + 4 && i < kOs2 + 6) || (i >= kOs2 + 62 && i < kOs2 + 64) ||
                           (i >= kHead + 44 && i < kHead + 46);
      if (!patched) {
        EXPECT_EQ(out->at(i), in[i]) << "byte " << i;
      }
    }
  }
}

TEST(BoldFace, RefusesWhatIsNotAWholeFontFile) {
  struct Case {
    const char* what;
    std::string data;
  };
  std::string wrongVersion = BoldFile(0x12345678);
  std::string tooManyTables = BoldFile();
  // The directory alone would take 32012 bytes.
  Put(tooManyTables, 4, 2000, 2);
  std::string os2Outside = BoldFile();
  Put(os2Outside, 20, 5000, 4);
  std::string headOverflows = BoldFile();
  // Added to 140 in 32 bits this wraps to 124, so a careless bounds check would accept it.
  Put(headOverflows, 40, 0xFFFFFFF0u, 4);
  std::string os2TooShort = BoldFile();
  // The flags lie at bytes 62 and 63, beyond a table of 40.
  Put(os2TooShort, 24, 40, 4);
  std::string noHead = BoldFile();
  noHead.replace(28, 4, "hhea");
  const Case cases[] = {
      {"empty", ""},
      {"shorter than its directory", BoldFile().substr(0, 11)},
      {"not a font", wrongVersion},
      {"directory past the end", tooManyTables},
      {"OS/2 outside the file", os2Outside},
      {"head running past the end", headOverflows},
      {"OS/2 too short for its flags", os2TooShort},
      {"no head table", noHead},
  };
  for (const Case& c : cases) EXPECT_FALSE(UnmarkedBoldFace(c.data)) << c.what;
}

}  // namespace
}  // namespace fundscape
