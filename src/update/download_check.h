// SPDX-License-Identifier: GPL-3.0-or-later
// What a download must pass before it may be written as the next executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "update/signature.h"

namespace fundscape {

inline constexpr int64_t kMaxDownloadBytes = int64_t{256} * 1024 * 1024;
// Room for the answer's headers beyond the announced size while receiving.
inline constexpr int64_t kMaxHeaderBytes = 64 * 1024;

// Whether a download of the announced size is tried at all.
bool DownloadSizeAllowed(int64_t announced);

// The body of a download answer that reports success, is exactly `announced`
// bytes long and carries a valid release signature; nullopt otherwise.
std::optional<std::string_view> AcceptedDownload(std::string_view answer, int64_t announced, const PublicKey& key);

}  // namespace fundscape
