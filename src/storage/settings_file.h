// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: read once at start, written once at exit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "storage/stored_state.h"

namespace fundscape {

// mode "get" reads the file into state.settings, state.CFN and state.recentFiles
// (defaults for a missing file or key); mode "save" writes them. windowNormal is
// false while the window is maximised or minimised: the placement keys then keep
// the values already in the file. Any other mode does nothing.
// Reading corrects what the program could not use: 0/1 flags read as 1 when
// nonzero, "LastTAB" is kept within 1..2, colours within 24 bits, the titles
// within 259 characters, and a window below 200 by 150 takes the default
// placement (FitPlacementToScreens adds the screen check). Paths stay whole.
// The program's own file needs a few kilobytes; a larger one is not read (the
// defaults are used) and is never written this run.
inline constexpr std::size_t kSettingsFileLimit = 1024 * 1024;
inline constexpr const char* kSettingsTooLargeNotice =
    "  The settings file is larger than 1 MiB: it was not read and is left as it is; "
    "the defaults are used";

void Settings(std::string_view mode, StoredState& state, const std::filesystem::path& iniFile,
              bool windowNormal = true);

// The same on the file's text: reading gives the defaults for what the text
// lacks; writing returns the old text with the settings put into it and every
// other line kept.
void SettingsFromText(std::string_view text, StoredState& state);
std::string SettingsToText(std::string_view oldText, const StoredState& state, bool windowNormal);

}  // namespace fundscape
