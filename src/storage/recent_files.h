// The recent-files list: ten entries, most recent first, kept in exact case.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fundscape {

using RecentFiles = std::array<std::string, 10>;

// Puts the path at the top; an equal entry (compared exactly) moves up instead
// of appearing twice, and the oldest entry drops off a full list.
void AddFileToHistory(RecentFiles& list, const std::string& path);

// "Clear History".
void ClearHistory(RecentFiles& list);

struct MenuItem {
  int id = 0;
  std::string text;  // empty for the separator; a long path shortened
  std::string path;  // an entry's whole path, which is what is opened
  bool enabled = true;
  bool separator = false;
};

// Menu texts of paths longer than this are shortened in the middle.
inline constexpr std::size_t kRecentMenuChars = 60;

// The path as the menu shows it: whole up to `maxChars` characters (UTF-8),
// else its start and its end around a "\u2026", keeping the file name whole
// while it leaves room for a start of the path.
std::string ShortenedMenuPath(std::string_view path, std::size_t maxChars = kRecentMenuChars);

// The recent-files popup as data: one item per used entry, then a separator and
// "Clear History"; or a single disabled "<empty>" item.
std::vector<MenuItem> CreateHistoryMenu(const RecentFiles& list);

}  // namespace fundscape
