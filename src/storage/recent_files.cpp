#include "storage/recent_files.h"

#include "ui/core/command_ids.h"

#include <algorithm>

namespace fundscape {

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
    if (!list[i].empty()) menu.push_back({cmd::kFirstRecent + static_cast<int>(i), list[i], true, false});
  }
  if (menu.empty()) {
    menu.push_back({cmd::kRecentEmpty, "<empty>", false, false});
  } else {
    menu.push_back({cmd::kRecentSeparator, "", true, true});
    menu.push_back({cmd::kClearHistory, "Clear History", true, false});
  }
  return menu;
}

}  // namespace fundscape
