// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/recent_files.h"

#include "storage/storage_ids.h"

#include <algorithm>

#include "model/number_text.h"

namespace fundscape {

namespace {

constexpr char kEllipsis[] = "\xE2\x80\xA6";  // U+2026
// Characters of the path's start kept before a whole file name.
constexpr std::size_t kLeastStart = 12;

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

std::size_t CharCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The last `chars` whole characters of a UTF-8 text.
std::string_view Utf8Suffix(std::string_view text, std::size_t chars) {
  std::size_t at = text.size();
  while (at > 0 && chars > 0) {
    --at;
    if (StartsCharacter(text[at])) --chars;
  }
  return text.substr(at);
}

}  // namespace

std::string ShortenedMenuPath(std::string_view path, std::size_t maxChars) {
  const std::size_t length = CharCount(path);
  if (length <= maxChars || maxChars < 3) return std::string(path);
  const std::size_t room = maxChars - 1;  // for the ellipsis
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameChars =
      slash == std::string_view::npos ? length : CharCount(path.substr(slash));
  // The file name with its slash whole when a start of the path still fits
  // before it; otherwise as much of both ends as there is room for.
  const std::size_t endChars =
      nameChars + std::min(kLeastStart, room / 2) <= room ? nameChars : room / 2;
  return Utf8Prefix(path, room - endChars) + kEllipsis + std::string(Utf8Suffix(path, endChars));
}

void AddFileToHistory(RecentFiles& list, const std::string& path) {
  if (path.empty()) return;
  auto found = std::find(list.begin(), list.end(), path);
  if (found == list.end()) found = list.end() - 1;  // the oldest entry drops off
  std::move_backward(list.begin(), found, found + 1);
  list.front() = path;
}

void ClearHistory(RecentFiles& list) {
  for (auto& entry : list) entry.clear();
}

std::vector<MenuItem> CreateHistoryMenu(const RecentFiles& list) {
  std::vector<MenuItem> menu;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].empty()) continue;
    menu.push_back(
        {cmd::kFirstRecent + static_cast<int>(i), ShortenedMenuPath(list[i]), list[i], true, false});
  }
  if (menu.empty()) {
    menu.push_back({cmd::kRecentEmpty, "<empty>", "", false, false});
  } else {
    menu.push_back({cmd::kRecentSeparator, "", "", true, true});
    menu.push_back({cmd::kClearHistory, "Clear History", "", true, false});
  }
  return menu;
}

}  // namespace fundscape
