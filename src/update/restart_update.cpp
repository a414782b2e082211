// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/restart_update.h"

#include "update/update_server.h"

namespace fundscape {

namespace fs = std::filesystem;

namespace {

// Swaps a downloaded executable into the running one's place by two renames and then starts it.
// Rename stands in for the file system's own call so that a chosen step can be made to fail with
// an I/O error.
void Rename(const fs::path& from, const fs::path& to, RestartStep step, const RestartFaults* faults,
            std::error_code& ec) {
  if (faults != nullptr && faults->failAt == step) {
    ec = std::make_error_code(std::errc::io_error);
    return;
  }
  fs::rename(from, to, ec);
}

}  // namespace

bool RestartUpdate(const fs::path& executable, const std::function<bool(const fs::path&)>& start,
                   const RestartFaults* faults) {
  const fs::path download = DownloadFile(executable);
  fs::path old = executable;
  old += ".old";
  std::error_code ec;
  if (!fs::is_regular_file(download, ec)) return false;
  // Read before the renames, because afterwards this path names the download.
  const fs::perms mode = fs::status(executable, ec).permissions();
  if (ec) return false;
  fs::remove(old, ec);
  Rename(executable, old, RestartStep::RenameRunning, faults, ec);
  if (ec) return false;
  Rename(download, executable, RestartStep::RenameDownload, faults, ec);
  if (ec) {
    // Never leave the program without its executable.
    std::error_code back;
    // Uses an error code of its own; the result is false whether or not the way back works.
    fs::rename(old, executable, back);
    return false;
  }
  fs::permissions(executable, mode | fs::perms::owner_exec, ec);
  // An empty `start` also gives false, although the new file is then already in place.
  return start && start(executable);
}

}  // namespace fundscape
