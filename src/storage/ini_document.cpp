// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ini_document.h"

namespace fundscape {
namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// The result is a view into the caller's text and lives no longer than it. A carriage return
// counts as blank; a line feed does not.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Only the letters A to Z are folded, whatever the locale; all other bytes, those of accented
// letters included, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  // "[ Main ] x" gives "Main": what follows the first bracket is ignored. Without a closing
  // bracket the line is no header and stays part of the section above it.
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && (line.front() == ';' || line.front() == '#');
}

}  // namespace

// Lines are stored without their endings, so "a\nb\n" and "a\nb" both give two lines, and Text
// ends each with a line feed, also where the input had a carriage return before it.
IniDocument::IniDocument(std::string_view text) {
  if (text.substr(0, 3) == kByteOrderMark) {
    text.remove_prefix(3);
    byteOrderMark_ = true;
  }
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::vector<IniDocument::Range> IniDocument::FindSections(std::string_view section) const {
  std::vector<Range> ranges;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end])) ++end;
    ranges.push_back(Range{i, end});
    // The loop's own step then lands on the header that ended this section, which may carry the
    // same name again.
    i = end - 1;
  }
  return ranges;
}

// The places come back in rising order; Get and Set take the front one as the line that counts,
// and Set erases from the back.
std::vector<std::size_t> IniDocument::FindKey(const std::vector<Range>& ranges, std::string_view key) const {
  std::vector<std::size_t> found;
  for (const Range& range : ranges) {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
      const std::string_view line = lines_[i];
      // The first equals sign divides the line, so "a=b=c" is key "a" with value "b=c". A comment
      // such as ";fee=1" is passed over.
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos || IsComment(line)) continue;
      if (SameName(Trim(line.substr(0, eq)), key)) found.push_back(i);
    }
  }
  return found;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const std::vector<std::size_t> found = FindKey(FindSections(section), key);
  if (found.empty()) return std::nullopt;
  // FindKey returns only lines with an equals sign, so the find below cannot fail.
  const std::string_view line = lines_[found.front()];
  return std::string(Trim(line.substr(line.find('=') + 1)));
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  const std::vector<Range> ranges = FindSections(section);
  if (ranges.empty()) {
    // A blank line sets the new section off, unless the text is empty or already ends in one.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(line));
    return;
  }
  if (const std::vector<std::size_t> found = FindKey(ranges, key); !found.empty()) {
    lines_[found.front()] = std::move(line);
    // From the back, so the places still to go stay where they were found.
    for (std::size_t k = found.size() - 1; k > 0; --k)
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(found[k]));
    return;
  }
  // After the section's last non-blank line, so a blank line before the next section stays there.
  const Range& first = ranges.front();
  std::size_t at = first.end;
  while (at > first.header + 1 && Trim(lines_[at - 1]).empty()) --at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::string IniDocument::Text() const {
  // Written back as it was read: dropping it would make the next reading take
  // a second mark, should the file have two, as the start of its first line.
  std::string text = byteOrderMark_ ? kByteOrderMark : "";
  for (const auto& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace fundscape
