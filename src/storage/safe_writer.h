// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file so that it is always either the old file or the whole new one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fundscape {

// The steps of a replacement, in order; a test can make any one of them fail.
// Link gives the unnamed new file its temporary name (skipped where the file
// system has no unnamed files).
enum class WriteStep { Open, Chmod, Write, Sync, Close, Link, Rename, SyncFolder };

struct WriteFaults {
  std::optional<WriteStep> failAt;  // this step reports failure
  std::optional<WriteStep> killAt;  // the program dies just before this step: nothing is tidied up
  bool namedTemp = false;           // as on a file system without unnamed files
  std::size_t chunk = 0;            // nonzero: each write call passes at most this many bytes
};

// Writes `bytes` to a new file in the target's folder, syncs it, gives it the
// permissions of the file it replaces and renames it over the target; a
// symbolic link is followed and its target replaced. A file the user may not
// write (made read-only) is not replaced. The new file has no name until it
// is complete (where the file system allows), and temporary files that a
// killed save left in the folder are removed first. On failure the new file
// is removed and the target is untouched; `error` then says why.
// A failed sync of the folder after the rename is not a failure: the file is
// already replaced.
bool WriteFileSafely(const std::filesystem::path& target, std::string_view bytes,
                     std::string* error = nullptr, const WriteFaults* faults = nullptr);

// The path a symbolic link chain ends at (the path itself when it is no link).
std::filesystem::path FollowLinks(const std::filesystem::path& path);

}  // namespace fundscape
