// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bold_face.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fundscape {
namespace {

// Builds small font files byte by byte and checks two functions on them: UnmarkedBoldFace, which
// clears the bold marks and leaves the outlines alone, and EmboldenedFace, which moves the
// outlines themselves. Put and Get write and read the big-endian numbers of the font format.
// BoldFile serves the first function and has only the two tables it needs; GlyphFile serves the
// second with real outlines, which GlyphsOf decodes again from the result. The refusal tests
// damage one field of a good file at a time.
void Put(std::string& s, std::size_t at, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) s[at + i] = static_cast<char>(v & 0xFF);
}
uint32_t Get(const std::string& s, std::size_t at, int bytes) {
  uint32_t v = 0;
  // Without the cast to unsigned char a byte such as 0xA0 would be sign-extended where char is
  // signed, and would set the upper bits of v.
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// A font file of a table directory, an OS/2 table of 96 bytes at 44 and a
// head table of 54 bytes at 140, marked bold three ways.
constexpr std::size_t kOs2 = 44;
// The directory takes 12 + 2 * 16 = 44 bytes, and the 96 bytes of OS/2 after it end at 140.
constexpr std::size_t kHead = 140;
std::string BoldFile(uint32_t version = 0x00010000) {
  // The filler is not zero, so a stray write of zeros shows in the byte comparison. The checksums
  // in the directory keep this filler as well.
  std::string s(kHead + 54, '\x5A');
  Put(s, 0, version, 4);
  Put(s, 4, 2, 2);
  s.replace(12, 4, "OS/2");
  // A directory record is tag, checksum, offset and length of 4 bytes each, so the record at 12
  // has its offset at 20 and its length at 24.
  Put(s, 20, kOs2, 4);
  Put(s, 24, 96, 4);
  s.replace(28, 4, "head");
  Put(s, 36, kHead, 4);
  Put(s, 40, 54, 4);
  Put(s, kOs2 + 4, 700, 2);
  Put(s, kOs2 + 62, 0xA0, 2);     // bold, and use-typo-metrics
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
    EXPECT_EQ(Get(*out, kOs2 + 62, 2), 0x80u);  // other bits kept
    EXPECT_EQ(Get(*out, kHead + 44, 2), 0x0002u);
    for (std::size_t i = 0; i < in.size(); ++i) {
      const bool patched = (i >= kOs2 + 4 && i < kOs2 + 6) || (i >= kOs2 + 62 && i < kOs2 + 64) ||
                           (i >= kHead + 44 && i < kHead + 46);
      // Every byte outside the three 2-byte fields must be the same, the directory's checksums
      // included.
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
  // 2000 records would need 12 + 16 * 2000 = 32012 bytes, while the file has 194.
  Put(tooManyTables, 4, 2000, 2);
  std::string os2Outside = BoldFile();
  Put(os2Outside, 20, 5000, 4);
  std::string headOverflows = BoldFile();
  // In 32 bits 140 + 0xFFFFFFF0 wraps round to 124, which is inside the file; a bounds check that
  // adds offset and length that way would let it pass.
  Put(headOverflows, 40, 0xFFFFFFF0u, 4);
  std::string os2TooShort = BoldFile();
  // The flags end at byte 64 of the table, so a length of 40 doesn't reach them.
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

// A TrueType file of 1000 units an em with four glyphs: a square with a
// square hole, an empty glyph, a composite and a bar whose first two points
// share a repeated flag.
std::string GlyphFile() {
  auto u16 = [](std::string& s, uint32_t v) {
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
    s.push_back(static_cast<char>(v & 0xFF));
  };
  std::string square;
  // Two contours, the box (100,100) to (300,300), the last point of each contour (3 and 7) and an
  // instruction length of 0.
  for (uint32_t v : {2u, 100u, 100u, 300u, 300u, 3u, 7u, 0u})
    u16(square, v);  // header, ends, no instructions
  // Outer clockwise (100,100) (100,300) (300,300) (300,100); hole
  // anticlockwise (150,150) (250,150) (250,250) (150,250); short deltas.
  square += std::string("\x37\x35\x33\x15\x27\x33\x35\x23", 8);
  // Only points whose flag asks for an x byte have one here: +100, +200, -150, +100, -100. The
  // bytes are magnitudes; the signs are in the flags.
  for (int dx : {100, 200, 150, 100, 100}) square.push_back(static_cast<char>(dx));
  for (int dy : {100, 200, 200, 50, 100}) square.push_back(static_cast<char>(dy));
  std::string bar;
  for (uint32_t v : {1u, 0u, 0u, 100u, 200u, 4u, 0u}) u16(bar, v);
  // (0,0) (0,100) (0,200) (100,200) (100,0); the second flag repeats once.
  bar += std::string("\x01\x3D\x01\x33\x15", 5);
  bar += std::string("\x00\x00\x64", 3);          // x: 0 in 16 bits, then +100
  bar += std::string("\x00\x00\x64\x64\xC8", 5);  // y: 0 in 16 bits, +100, +100, -200
  // A contour count of -1 marks a composite; its one component is glyph 0, not shifted.
  std::string composite = std::string("\xFF\xFF", 2) + std::string(8, '\0') +
                          std::string("\x00\x02\x00\x00", 4) + std::string(2, '\0');
  const std::string glyphs[] = {square, "", composite, bar};
  std::string glyf, loca;
  for (const std::string& g : glyphs) {
    // Short offsets are stored halved: the glyphs of 34, 0, 16 and 27 bytes give 0, 17, 17, 25
    // and, at the end, 39.
    u16(loca, static_cast<uint32_t>(glyf.size() / 2));
    glyf += g;
    // Halved offsets can't express an odd position, so the bar's 27 bytes are padded to 28.
    if (glyf.size() % 2) glyf.push_back('\0');
  }
  // One entry more than there are glyphs, as the end of a glyph is the start of the next.
  u16(loca, static_cast<uint32_t>(glyf.size() / 2));
  std::string head(54, '\0');
  head[18] = '\x03', head[19] = '\xE8';  // 1000 units an em; short offsets
  std::string maxp(6, '\0');
  maxp[5] = 4;
  // The order matters to the tests below, which find loca as record 2 of the directory.
  const std::pair<const char*, std::string> tables[] = {
      {"glyf", glyf}, {"head", head}, {"loca", loca}, {"maxp", maxp}};
  std::string file;
  for (uint32_t v : {1u, 0u, 4u, 64u, 2u, 0u}) u16(file, v);
  std::size_t offset = 12 + 16 * 4;
  std::string body;
  for (const auto& [tag, data] : tables) {
    file += tag;
    // Checksum, offset and length as pairs of 16-bit halves. The upper halves are fixed at 0, so
    // the file must stay below 65536 bytes.
    for (uint32_t v : {0u, 0u, 0u, static_cast<uint32_t>(offset + body.size()), 0u,
                       static_cast<uint32_t>(data.size())})
      u16(file, v);
    body += data;
    while (body.size() % 4) body.push_back('\0');
  }
  return file + body;
}

struct Glyph {
  int contours = 0;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::vector<std::pair<int, int>> points;
  std::string raw;
};

// Reads the glyphs back as EmboldenedFace writes them: long offsets, 16-bit deltas.
std::vector<Glyph> GlyphsOf(const std::string& file) {
  // The cast through int16_t brings back the sign: 0xFFFF becomes -1, the mark of a composite.
  auto s16 = [&](std::size_t at) { return static_cast<int16_t>(Get(file, at, 2)); };
  std::size_t glyf = 0, loca = 0;
  for (std::size_t i = 0; i < Get(file, 4, 2); ++i) {
    const std::string tag = file.substr(12 + 16 * i, 4);
    if (tag == "glyf") glyf = Get(file, 12 + 16 * i + 8, 4);
    if (tag == "loca") loca = Get(file, 12 + 16 * i + 8, 4);
  }
  std::vector<Glyph> out;
  for (std::size_t g = 0; g < 4; ++g) {
    const std::size_t from = glyf + Get(file, loca + 4 * g, 4);
    const std::size_t to = glyf + Get(file, loca + 4 * (g + 1), 4);
    Glyph glyph;
    glyph.raw = file.substr(from, to - from);
    if (to > from) {
      glyph.contours = s16(from);
      glyph.xMin = s16(from + 2), glyph.yMin = s16(from + 4);
      glyph.xMax = s16(from + 6), glyph.yMax = s16(from + 8);
    }
    if (glyph.contours > 0) {
      // The last contour's end is the index of the last point, so 7 means 8 points.
      const std::size_t n = Get(file, from + 10 + 2 * (glyph.contours - 1), 2) + 1;
      // The flags follow 10 bytes of header, 2 for each contour and 2 of instruction length; this
      // holds only for glyphs without instructions.
      const std::size_t flags = from + 12 + 2 * glyph.contours;
      int x = 0, y = 0;
      for (std::size_t i = 0; i < n; ++i) {
        x += s16(flags + n + 2 * i);
        // The y deltas come after n flags of one byte and n x deltas of two, hence 3 * n.
        y += s16(flags + 3 * n + 2 * i);
        glyph.points.emplace_back(x, y);
      }
    }
    out.push_back(glyph);
  }
  return out;
}

TEST(BoldFace, EmboldeningPushesOutlinesOutAndHolesIn) {
  const std::string in = GlyphFile();
  const std::optional<std::string> out = EmboldenedFace(in, 0.05);  // 50 units across
  ASSERT_TRUE(out);
  const std::vector<Glyph> glyphs = GlyphsOf(*out);
  using P = std::pair<int, int>;
  EXPECT_EQ(glyphs[0].contours, 2);
  // Each edge moves by half of the 50 units: the outer square grows from 100..300 to 75..325 and
  // the hole shrinks from 150..250 to 175..225.
  EXPECT_EQ(glyphs[0].points, (std::vector<P>{{75, 75},
                                              {75, 325},
                                              {325, 325},
                                              {325, 75},
                                              {175, 175},
                                              {225, 175},
                                              {225, 225},
                                              {175, 225}}));
  EXPECT_EQ(glyphs[0].xMin, 75);
  EXPECT_EQ(glyphs[0].yMax, 325);
  EXPECT_TRUE(glyphs[1].raw.empty());
  EXPECT_EQ(glyphs[2].contours, -1);  // the composite as it was
  // Only the first 16 bytes are compared, which leaves room for padding after the composite.
  EXPECT_EQ(glyphs[2].raw.substr(0, 16), std::string("\xFF\xFF", 2) + std::string(8, '\0') +
                                             std::string("\x00\x02\x00\x00", 4) +
                                             std::string(2, '\0'));
  // A point between two edges in line moves straight out.
  EXPECT_EQ(glyphs[3].points,
            (std::vector<P>{{-25, -25}, {-25, 100}, {-25, 225}, {125, 225}, {125, -25}}));
  // The file says it holds long offsets now.
  std::size_t head = 0;
  for (std::size_t i = 0; i < 4; ++i)
    if (out->substr(12 + 16 * i, 4) == "head") head = Get(*out, 12 + 16 * i + 8, 4);
  EXPECT_EQ(Get(*out, head + 50, 2), 1u);
}

TEST(BoldFace, EmboldeningRefusesBrokenGlyphTables) {
  std::string noLoca = GlyphFile();
  noLoca.replace(12 + 16 * 2, 4, "xxxx");
  std::string shortLoca = GlyphFile();
  // 6 bytes hold three short offsets, but four glyphs need five.
  Put(shortLoca, 12 + 16 * 2 + 12, 6, 4);
  std::string badOffsets = GlyphFile();
  const std::size_t loca = Get(badOffsets, 12 + 16 * 2 + 8, 4);
  // Entry 1 now means byte 131070, far past the glyph table.
  Put(badOffsets, loca + 2, 0xFFFF, 2);
  std::string truncatedGlyph = GlyphFile();
  // 16 bytes hold the header, the contour ends and the instruction length, but no flags or deltas.
  // The loca offset found above fits here too, as both files have the same layout.
  Put(truncatedGlyph, loca + 2, 8, 2);  // the square cut to 16 bytes
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"OpenType outlines", BoldFile(0x4F54544F)},
      {"no loca", noLoca},
      {"loca too short", shortLoca},
      {"offsets past the glyph table", badOffsets},
      {"a glyph cut short", truncatedGlyph},
  };
  for (const auto& [what, data] : cases) EXPECT_FALSE(EmboldenedFace(data)) << what;
}

}  // namespace
}  // namespace fundscape
