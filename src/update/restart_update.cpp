// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/restart_update.h"

#include "update/update_server.h"

namespace fundscape {

namespace fs = std::filesystem;

bool RestartUpdate(const fs::path& executable, const std::function<bool(const fs::path&)>& start) {
  const fs::path download = DownloadFile(executable);
  fs::path old = executable;
  old += ".old";
  std::error_code ec;
  if (!fs::is_regular_file(download, ec)) return false;
  const fs::perms mode = fs::status(executable, ec).permissions();
  if (ec) return false;
  fs::remove(old, ec);
  fs::rename(executable, old, ec);
  if (ec) return false;
  fs::rename(download, executable, ec);
  if (ec) {
    // Never leave the program without its executable.
    std::error_code back;
    fs::rename(old, executable, back);
    return false;
  }
  fs::permissions(executable, mode | fs::perms::owner_exec, ec);
  return start && start(executable);
}

}  // namespace fundscape
