// SPDX-License-Identifier: GPL-3.0-or-later
// A bold font face whose outlines are the regular ones (only its widths and
// small bitmaps are bold) is drawn regular by a renderer that trusts its
// bold flags. Its outlines can be emboldened once, in the file; failing
// that, unmarked, the renderer emboldens it like a face without a bold cut.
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

// How much an emboldened outline grows across, in ems: a renderer's usual
// synthetic bold.
inline constexpr double kEmboldenEms = 1.0 / 24;

// The TrueType file with every simple glyph's outline grown by `ems` of its
// em in width and height, each point pushed outward along its corner's
// miter; glyph instructions are dropped, composite glyphs keep referring to
// their (emboldened) parts, and the glyph table is written with long
// offsets. Nothing when the data is not a TrueType file with whole glyf,
// loca, head and maxp tables.
std::optional<std::string> EmboldenedFace(std::string_view fontFile, double ems = kEmboldenEms);

}  // namespace fundscape
