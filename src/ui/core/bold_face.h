// SPDX-License-Identifier: GPL-3.0-or-later
// A bold font face whose outlines are the regular ones (only its widths and
// small bitmaps are bold) is drawn regular by a renderer that trusts its
// bold flags. Unmarked, it is emboldened like any face without a bold cut.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fundscape {

// Weight given to the unmarked face: below bold, so that it is emboldened,
// and above regular, so that a bold request still chooses it.
inline constexpr int kUnmarkedBoldWeight = 600;

// The TrueType or OpenType file with its bold flags cleared (OS/2 fsSelection
// bit 5, head macStyle bit 0) and its OS/2 weight class set to
// kUnmarkedBoldWeight; every other byte unchanged. Nothing when the data is
// not such a file or its OS/2 or head table lies outside it.
std::optional<std::string> UnmarkedBoldFace(std::string_view fontFile);

}  // namespace fundscape
