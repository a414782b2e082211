// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bold_face.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace fundscape {

namespace {

// Turns a bold font file into one of two altered copies, leaving the input alone. UnmarkedBoldFace
// patches three 16-bit fields in place. EmboldenedFace splits the file with ReadTables, passes
// each simple glyph through DecodeSimple, Embolden and EncodeSimple, rebuilds the glyph index
// beside the glyph data, and has WriteFile lay out the result. No state outlives a call, and input
// that fails a check gives nullopt rather than a partly changed file.
constexpr std::size_t kDirectorySize = 12;
constexpr std::size_t kRecordSize = 16;
// Offsets inside the tables, and the least size that holds them.
constexpr std::size_t kWeightClass = 4;
constexpr std::size_t kFsSelection = 62;
constexpr std::size_t kOs2Least = 64;
constexpr std::size_t kMacStyle = 44;
constexpr std::size_t kHeadLeast = 46;

// Reads a big-endian number of up to four bytes, so 00 01 00 00 gives 0x00010000. It does no
// bounds check: callers first prove that at + bytes fits. The unsigned char cast keeps bytes of
// 0x80 and above from being sign-extended into the higher bits.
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
    // The length is compared with what remains after the offset, not added to it, so two huge
    // values cannot wrap around and pass. The first test has to come first, or the subtraction
    // itself could wrap.
    const bool inside = offset <= fontFile.size() && length <= fontFile.size() - offset;
    if (tag == "OS/2" && inside && length >= kOs2Least) os2 = offset;
    if (tag == "head" && inside && length >= kHeadLeast) head = offset;
  }
  if (!os2 || !head) return std::nullopt;

  std::string out(fontFile);
  Write16(out, *os2 + kWeightClass, kUnmarkedBoldWeight);
  // Only bit 5 is cleared; the other style bits stay, so 0x0021 becomes 0x0001.
  Write16(out, *os2 + kFsSelection, Read(out, *os2 + kFsSelection, 2) & ~uint32_t{0x20});
  Write16(out, *head + kMacStyle, Read(out, *head + kMacStyle, 2) & ~uint32_t{0x01});
  return out;
}

namespace {

struct Table {
  std::string tag;
  std::string data;
};

void Append16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}

void Append32(std::string& out, uint32_t v) {
  Append16(out, v >> 16);
  Append16(out, v & 0xFFFF);
}

int16_t Signed16(std::string_view data, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(Read(data, at, 2)));
}

// Accepts only version 0x00010000, fewer kinds than UnmarkedBoldFace takes, and fails as soon as
// one table lies outside the file. The vector keeps the directory's order, which EmboldenedFace
// relies on when it finds a written record by its index.
std::optional<std::vector<Table>> ReadTables(std::string_view file) {
  if (file.size() < kDirectorySize || Read(file, 0, 4) != 0x00010000) return std::nullopt;
  const std::size_t count = Read(file, 4, 2);
  if (file.size() < kDirectorySize + count * kRecordSize) return std::nullopt;
  std::vector<Table> tables;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = kDirectorySize + i * kRecordSize;
    const std::size_t offset = Read(file, record + 8, 4);
    const std::size_t length = Read(file, record + 12, 4);
    if (offset > file.size() || length > file.size() - offset) return std::nullopt;
    tables.push_back(
        {std::string(file.substr(record, 4)), std::string(file.substr(offset, length))});
  }
  return tables;
}

// The pointer leads into the vector, so it holds only while no table is added or removed. The
// first of several equal tags wins.
Table* Find(std::vector<Table>& tables, std::string_view tag) {
  for (Table& t : tables)
    if (t.tag == tag) return &t;
  return nullptr;
}

// Coordinates are doubles because the outward shift is fractional; rounding waits until
// Coordinate.
struct Point {
  double x = 0, y = 0;
  bool onCurve = true;
};

// A simple glyph's contours, or nothing when its data runs short.
std::optional<std::vector<std::vector<Point>>> DecodeSimple(std::string_view g, int contours) {
  std::size_t at = 10;
  if (g.size() < at + 2 * static_cast<std::size_t>(contours) + 2) return std::nullopt;
  std::vector<std::size_t> ends;
  for (int c = 0; c < contours; ++c, at += 2) {
    const std::size_t end = Read(g, at, 2);
    // Ends must rise strictly. That gives each contour at least one point and keeps the slices cut
    // at the end of this method valid.
    if (!ends.empty() && end <= ends.back()) return std::nullopt;
    ends.push_back(end);
  }
  const std::size_t points = ends.empty() ? 0 : ends.back() + 1;
  const std::size_t instructions = Read(g, at, 2);
  // This may step past the end of the data; the checks before each later read catch that.
  at += 2 + instructions;
  std::vector<uint8_t> flags;
  while (flags.size() < points) {
    if (at >= g.size()) return std::nullopt;
    const auto f = static_cast<uint8_t>(g[at++]);
    flags.push_back(f);
    // Bit 0x08 means the next byte counts further copies of this flag: 0x09 followed by 3 stands
    // for four points. Copies beyond the number of points are dropped.
    if (f & 0x08) {
      if (at >= g.size()) return std::nullopt;
      for (int r = static_cast<unsigned char>(g[at++]); r > 0 && flags.size() < points; --r)
        flags.push_back(f);
    }
  }
  std::vector<Point> all(points);
  // The format stores all x deltas before all y deltas, so two passes share the one read position.
  for (int axis = 0; axis < 2; ++axis) {
    const uint8_t shortBit = axis == 0 ? 0x02 : 0x04;
    const uint8_t sameBit = axis == 0 ? 0x10 : 0x20;
    int value = 0;
    for (std::size_t i = 0; i < points; ++i) {
      if (flags[i] & shortBit) {
        if (at >= g.size()) return std::nullopt;
        const int d = static_cast<unsigned char>(g[at++]);
        // For a one-byte delta the second bit is the sign. For a long delta the same bit means
        // "unchanged" and no bytes are stored, which is why the branch below tests it again.
        value += (flags[i] & sameBit) ? d : -d;
      } else if (!(flags[i] & sameBit)) {
        if (at + 2 > g.size()) return std::nullopt;
        value += Signed16(g, at);
        at += 2;
      }
      (axis == 0 ? all[i].x : all[i].y) = value;
      all[i].onCurve = (flags[i] & 0x01) != 0;
    }
  }
  std::vector<std::vector<Point>> out;
  std::size_t start = 0;
  for (std::size_t end : ends) {
    out.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(start),
                     all.begin() + static_cast<std::ptrdiff_t>(end + 1));
    start = end + 1;
  }
  return out;
}

// Pushes every point outward by half the strength, along the miter of its
// two edges. TrueType outlines run clockwise around ink, so the outward side
// of an edge is on its left in a y-up system: (-dy, dx).
void Embolden(std::vector<Point>& contour, double strength) {
  const std::size_t n = contour.size();
  if (n < 2) return;
  const double half = strength / 2;
  // Points move in a copy, since each step needs its neighbours' old positions.
  std::vector<Point> moved = contour;
  for (std::size_t i = 0; i < n; ++i) {
    const Point& p = contour[i];
    // The nearest distinct neighbours on either side.
    std::size_t a = (i + n - 1) % n;
    while (a != i && contour[a].x == p.x && contour[a].y == p.y) a = (a + n - 1) % n;
    std::size_t b = (i + 1) % n;
    while (b != i && contour[b].x == p.x && contour[b].y == p.y) b = (b + 1) % n;
    // With no distinct neighbour there is no edge direction, and a zero length would be divided by
    // below.
    if (a == i || b == i) continue;
    double inX = p.x - contour[a].x, inY = p.y - contour[a].y;
    double outX = contour[b].x - p.x, outY = contour[b].y - p.y;
    const double inLen = std::hypot(inX, inY), outLen = std::hypot(outX, outY);
    inX /= inLen, inY /= inLen, outX /= outLen, outY /= outLen;
    // One plus the cosine of the turn: 2 on a straight run, 1 at a right angle. With half = 20, a
    // point at (0, 100) entered going up and left going right has d = 1 and moves to (-20, 120),
    // so both edges shift by exactly 20.
    const double d = 1 + inX * outX + inY * outY;
    // The shift is half times sqrt(2 / d), so this limit caps it at about 5.8 times half; sharper
    // points stay where they are.
    if (d < 0.06) continue;  // a spike: its miter would run far out
    moved[i].x = p.x + half * (-inY - outY) / d;
    moved[i].y = p.y + half * (inX + outX) / d;
  }
  contour = std::move(moved);
}

int16_t Coordinate(double v) {
  return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

// Expects contours with at least one point each, as DecodeSimple returns them, because the end
// index is count - 1. The padding to four bytes keeps the next glyph's offset aligned.
std::string EncodeSimple(const std::vector<std::vector<Point>>& contours) {
  int16_t xMin = 32767, yMin = 32767, xMax = -32768, yMax = -32768;
  std::string flags, xs, ys;
  std::string ends;
  int lastX = 0, lastY = 0;
  std::size_t count = 0;
  for (const auto& contour : contours) {
    for (const Point& p : contour) {
      const int16_t x = Coordinate(p.x), y = Coordinate(p.y);
      xMin = std::min(xMin, x), yMin = std::min(yMin, y);
      xMax = std::max(xMax, x), yMax = std::max(yMax, y);
      flags.push_back(p.onCurve ? '\x01' : '\x00');  // both deltas as 16 bits
      Append16(xs, static_cast<uint16_t>(x - lastX));
      Append16(ys, static_cast<uint16_t>(y - lastY));
      // Deltas are taken from the rounded position, so rounding errors do not add up along the
      // outline. The position carries over from one contour to the next.
      lastX = x, lastY = y;
      ++count;
    }
    Append16(ends, static_cast<uint32_t>(count - 1));
  }
  if (count == 0) xMin = yMin = xMax = yMax = 0;
  std::string g;
  Append16(g, static_cast<uint16_t>(contours.size()));
  for (int16_t v : {xMin, yMin, xMax, yMax}) Append16(g, static_cast<uint16_t>(v));
  g += ends;
  Append16(g, 0);  // no instructions: they were written for the old outline
  g += flags + xs + ys;
  while (g.size() % 4 != 0) g.push_back('\0');
  return g;
}

// Adds big-endian 32-bit words modulo 2^32, filling a short tail with zeros, so padding a table
// does not change its sum. Bytes 00 00 00 01 02 give 0x02000001.
uint32_t CheckSum(const std::string& data) {
  uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k)
      word = (word << 8) | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
    sum += word;
  }
  return sum;
}

std::string WriteFile(const std::vector<Table>& tables) {
  std::string out;
  Append32(out, 0x00010000);
  const auto count = static_cast<uint32_t>(tables.size());
  // The search fields need the largest power of two not above the table count: 10 tables give 8
  // and 3, then 128, 3 and 32 are written.
  uint32_t power = 1, log2 = 0;
  while (power * 2 <= count) power *= 2, ++log2;
  Append16(out, count);
  Append16(out, power * 16);
  Append16(out, log2);
  Append16(out, count * 16 - power * 16);
  std::size_t offset = kDirectorySize + tables.size() * kRecordSize;
  std::string body;
  for (const Table& t : tables) {
    out += t.tag;
    Append32(out, CheckSum(t.data));
    Append32(out, static_cast<uint32_t>(offset + body.size()));
    // The length leaves out the padding that follows, which only aligns the next table.
    Append32(out, static_cast<uint32_t>(t.data.size()));
    body += t.data;
    while (body.size() % 4 != 0) body.push_back('\0');
  }
  return out + body;
}

}  // namespace

std::optional<std::string> EmboldenedFace(std::string_view fontFile, double ems) {
  std::optional<std::vector<Table>> tables = ReadTables(fontFile);
  if (!tables) return std::nullopt;
  Table* head = Find(*tables, "head");
  Table* maxp = Find(*tables, "maxp");
  Table* loca = Find(*tables, "loca");
  Table* glyf = Find(*tables, "glyf");
  if (!head || !maxp || !loca || !glyf || head->data.size() < 54 || maxp->data.size() < 6)
    return std::nullopt;
  const bool longOffsets = Read(head->data, 50, 2) == 1;
  const std::size_t glyphs = Read(maxp->data, 4, 2);
  // There is one entry more than there are glyphs, since a glyph ends where the next one starts.
  if (loca->data.size() < (glyphs + 1) * (longOffsets ? 4 : 2)) return std::nullopt;
  // Units per em times ems: 2048 units at 1/24 give about 85, half of it on each side.
  const double strength = Read(head->data, 18, 2) * ems;

  std::string newGlyf, newLoca;
  for (std::size_t g = 0; g < glyphs; ++g) {
    // Short entries hold half the offset, hence the doubling.
    const std::size_t from =
        longOffsets ? Read(loca->data, 4 * g, 4) : 2 * Read(loca->data, 2 * g, 2);
    const std::size_t to =
        longOffsets ? Read(loca->data, 4 * (g + 1), 4) : 2 * Read(loca->data, 2 * (g + 1), 2);
    if (to < from || to > glyf->data.size()) return std::nullopt;
    // Written before the glyph's data, so a glyph skipped as empty gets the same start as its
    // successor, which marks it as having no outline.
    Append32(newLoca, static_cast<uint32_t>(newGlyf.size()));
    const std::string_view data = std::string_view(glyf->data).substr(from, to - from);
    if (data.size() < 10) continue;  // an empty glyph
    const int contours = Signed16(data, 0);
    if (contours < 0) {
      newGlyf += data;  // composite: its parts are emboldened
      while (newGlyf.size() % 4 != 0) newGlyf.push_back('\0');
      continue;
    }
    std::optional<std::vector<std::vector<Point>>> outline = DecodeSimple(data, contours);
    if (!outline) return std::nullopt;
    for (auto& contour : *outline) Embolden(contour, strength);
    newGlyf += EncodeSimple(*outline);
  }
  // The closing entry gives the last glyph its end.
  Append32(newLoca, static_cast<uint32_t>(newGlyf.size()));
  glyf->data = std::move(newGlyf);
  loca->data = std::move(newLoca);
  Write16(head->data, 50, 1);  // long offsets
  // The field must be zero while the sums are taken, both for head's own directory entry and for
  // the whole file.
  Write16(head->data, 8, 0);   // checksum adjustment, set below
  Write16(head->data, 10, 0);
  std::string out = WriteFile(*tables);
  // Chosen so that the finished file sums to 0xB1B0AFBA, as the format requires.
  const uint32_t adjustment = 0xB1B0AFBAu - CheckSum(out);
  for (std::size_t i = 0; i < tables->size(); ++i) {
    if ((*tables)[i].tag != "head") continue;
    // Finds head's new offset in the directory just written; the adjustment sits 8 bytes into the
    // table.
    const std::size_t at = Read(out, kDirectorySize + i * kRecordSize + 8, 4) + 8;
    Write16(out, at, adjustment >> 16);
    Write16(out, at + 2, adjustment & 0xFFFF);
  }
  return out;
}

}  // namespace fundscape
