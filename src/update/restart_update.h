// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a downloaded executable in the running one's place and starting it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace fundscape {

// With P the running executable and P's download file beside it: an older
// P + ".old" is deleted, P is renamed to P + ".old", the download to P with
// P's permission bits, and `start` runs P. Without a download file nothing is
// touched; when the download cannot take P's place, P is put back. False when
// the new version was not installed or did not start.
// The two renames, in order; a test can make either fail.
enum class RestartStep { RenameRunning, RenameDownload };
struct RestartFaults {
  std::optional<RestartStep> failAt;
};

bool RestartUpdate(const std::filesystem::path& executable,
                   const std::function<bool(const std::filesystem::path&)>& start,
                   const RestartFaults* faults = nullptr);

}  // namespace fundscape
