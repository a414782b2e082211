// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_annotation.h"

namespace fundscape {
namespace {

// Breaks messages into rows that fit a pixel width and stacks those rows between two vertical
// limits. LayoutLines works out how many rows there is room for and passes the non-empty lines to
// WrapToWidth, which fills rows word by word and falls back on Fitted to cut or shorten text.
// Widths come from the caller's measurer, and cuts are moved to UTF-8 character starts so that no
// character is split.
constexpr char kEllipsis[] = "\u2026";

// The length of a prefix of `text` that ends on a whole UTF-8 character.
std::size_t CharacterStart(std::string_view text, std::size_t n) {
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  // Bytes of the form 10xxxxxx continue a character, so n steps back over them: in a two-byte
  // character, 1 becomes 0. The end of the text is a boundary already.
  return n;
}

int WidthOf(const TextMeasurer& measure, ChartFont font, std::string_view text) {
  return measure(font, text).width;
}

// The longest prefix of `text` that fits `width` with `suffix` after it.
std::string Fitted(std::string_view text, std::string_view suffix, int width, ChartFont font,
                   const TextMeasurer& measure) {
  // Binary search over byte counts. Zero is never measured, so the result can be the suffix alone
  // even where that is wider than the row.
  std::size_t lo = 0;
  std::size_t hi = text.size();
  while (lo < hi) {
    // Rounded up, so that a prefix that fits moves lo forward.
    const std::size_t mid = CharacterStart(text, (lo + hi + 1) / 2);
    if (mid <= lo) break;
    std::string candidate(text.substr(0, mid));
    candidate += suffix;
    if (WidthOf(measure, font, candidate) <= width) lo = mid;
    else hi = mid - 1;
  }
  lo = CharacterStart(text, lo);
  std::string out(text.substr(0, lo));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + std::string(suffix);
}

}  // namespace

std::vector<std::string> WrapToWidth(std::string_view text, int width, int maxRows, ChartFont font,
                                     const TextMeasurer& measure) {
  std::vector<std::string> rows;
  if (maxRows < 1) maxRows = 1;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty()) {
    const bool lastRow = static_cast<int>(rows.size()) + 1 == maxRows;
    // Tested before the last-row case, so a rest that just fits gets no ellipsis.
    if (WidthOf(measure, font, text) <= width) {
      rows.emplace_back(text);
      break;
    }
    if (lastRow) {
      rows.push_back(Fitted(text, kEllipsis, width, font, measure));
      break;
    }
    // The longest run of whole words that fits; a single word too wide is cut.
    std::size_t cut = std::string_view::npos;
    // The last word needs no test, since the whole text is already known to be too wide. With room
    // for five equal characters, "aa bb cc" is cut at 5 and leaves "cc".
    for (std::size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
      if (WidthOf(measure, font, text.substr(0, at)) > width) break;
      cut = at;
    }
    if (cut == std::string_view::npos || cut == 0) {
      std::string part = Fitted(text, "", width, font, measure);
      if (part.empty()) {
        // Not even one character fits: it goes alone, so the text still ends.
        std::size_t n = 1;
        while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
        part = std::string(text.substr(0, n));
      }
      text.remove_prefix(std::min(part.size(), text.size()));
      rows.push_back(std::move(part));
    } else {
      rows.emplace_back(text.substr(0, cut));
      text.remove_prefix(cut);
    }
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  // Empty or blank text still gives one row, an empty one.
  if (rows.empty()) rows.emplace_back();
  return rows;
}

std::vector<AnnotationRow> LayoutLines(const std::vector<std::string>& lines, int top, int bottom, int width,
                                       const TextMeasurer& measure) {
  std::vector<AnnotationRow> rows;
  const int height = measure(ChartFont::Label, "Ag").height;
  const int pitch = height + kLineGap;
  // n rows need n heights but n - 1 gaps, hence the added gap. From 40 to 72 with height 15 and
  // gap 1, (32 + 1) / 16 gives 2 rows, which take 31 pixels.
  int room = pitch > 0 ? (bottom - top + kLineGap) / pitch : 0;
  int y = top;
  bool cut = false;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (room <= 0) {
      cut = true;
      break;
    }
    // room is at least 1 here and caps the rows returned, so it never falls below 0.
    const std::vector<std::string> wrapped = WrapToWidth(line, width, std::min(kMessageRows, room), ChartFont::Label, measure);
    for (const std::string& row : wrapped) {
      rows.push_back({y, row});
      y += pitch;
      --room;
    }
  }
  if (cut && !rows.empty()) {
    std::string& last = rows.back().text;
    // A row that WrapToWidth already shortened keeps its single ellipsis, which is three bytes
    // long in UTF-8.
    if (last.size() < 3 || last.compare(last.size() - 3, 3, kEllipsis) != 0) {
      std::string shortened = last + " " + kEllipsis;
      if (measure(ChartFont::Label, shortened).width > width) shortened = Fitted(last, kEllipsis, width, ChartFont::Label, measure);
      last = std::move(shortened);
    }
  }
  return rows;
}

}  // namespace fundscape
