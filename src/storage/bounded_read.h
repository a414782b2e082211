// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a small data file whole without trusting what the name points at:
// a pipe, a device or a huge file in its place neither blocks nor floods.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace fundscape {

enum class BoundedRead { Read, Missing, NotRegular, TooLarge, Unreadable };

// Reads `file` (symbolic links followed) into `text` when it is a regular file
// of at most `limit` bytes; otherwise leaves `text` alone. Opened without
// blocking, so a pipe put in the file's place does not wait for a writer.
BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t limit, std::string& text);

}  // namespace fundscape
