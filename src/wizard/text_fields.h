// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed-length texts of the wizard: cut at a whole character or padded with spaces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fundscape {

// The number of characters of a UTF-8 text.
std::size_t Utf8Length(std::string_view text);

// Exactly `chars` characters: the text cut, or padded with spaces.
std::string FixedWidth(std::string_view text, std::size_t chars);

// The parts of a text between separators; n separators give n + 1 parts.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator);

}  // namespace fundscape
