// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/bold_face.h"

#include <cstdint>

namespace fundscape {

namespace {

// Rewrites the fields that mark a font as bold, in a copy of a font file held in memory. The table
// directory is walked once to find the OS/2 and head tables, each accepted only if it lies inside
// the file and is long enough for the fields used here. Both must be found before the copy is
// made, so the writes at the end need no checks of their own.
constexpr std::size_t kDirectorySize = 12;
constexpr std::size_t kRecordSize = 16;
// Offsets inside the tables, and the least size that holds them.
constexpr std::size_t kWeightClass = 4;
constexpr std::size_t kFsSelection = 62;
constexpr std::size_t kOs2Least = 64;
constexpr std::size_t kMacStyle = 44;
constexpr std::size_t kHeadLeast = 46;

// Big-endian: bytes 01 02 give 258. The cast to unsigned char keeps a byte of 0x80 or more from
// being sign-extended over the higher bits.
uint32_t Read(std::string_view data, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
  return v;
}

void Write16(std::string& data, std::size_t at, uint32_t v) {
  data[at] = static_cast<char>((v >> 8) & 0xFF);
  data[at + 1] = static_cast<char>(v & 0xFF);
}

}  // namespace

std::optional<std::string> UnmarkedBoldFace(std::string_view fontFile) {
  if (fontFile.size() < kDirectorySize) return std::nullopt;
  const uint32_t version = Read(fontFile, 0, 4);
  if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */)
    return std::nullopt;
  const std::size_t tables = Read(fontFile, 4, 2);
  if (fontFile.size() < kDirectorySize + tables * kRecordSize) return std::nullopt;

  std::optional<std::size_t> os2, head;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = kDirectorySize + i * kRecordSize;
    const std::string_view tag = fontFile.substr(record, 4);
    const std::size_t offset = Read(fontFile, record + 8, 4);
    const std::size_t length = Read(fontFile, record + 12, 4);
    // Subtracting, once offset is known to fit, avoids a sum that could wrap where size_t has 32
    // bits. In a 100-byte file, offset 90 leaves 10, so length 12 is outside.
    const bool inside = offset <= fontFile.size() && length <= fontFile.size() - offset;
    if (tag == "OS/2" && inside && length >= kOs2Least) os2 = offset;
    if (tag == "head" && inside && length >= kHeadLeast) head = offset;
  }
  if (!os2 || !head) return std::nullopt;

  std::string out(fontFile);
  Write16(out, *os2 + kWeightClass, kUnmarkedBoldWeight);
  // Only bit 5 goes, the others stay: 0x0060 becomes 0x0040.
  Write16(out, *os2 + kFsSelection, Read(out, *os2 + kFsSelection, 2) & ~uint32_t{0x20});
  Write16(out, *head + kMacStyle, Read(out, *head + kMacStyle, 2) & ~uint32_t{0x01});
  return out;
}

}  // namespace fundscape
