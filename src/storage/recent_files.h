// The recent-files list: ten entries, most recent first, kept in exact case.
#pragma once

#include <array>
#include <string>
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
  std::string text;  // empty for the separator
  bool enabled = true;
  bool separator = false;
};

// The recent-files popup as data: one item per used entry, then a separator and
// "Clear History"; or a single disabled "<empty>" item.
std::vector<MenuItem> CreateHistoryMenu(const RecentFiles& list);

}  // namespace fundscape
