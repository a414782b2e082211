// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: read once at start, written once at exit.
#pragma once

#include <filesystem>
#include <string_view>

#include "model/app_state.h"

namespace fundscape {

// mode "get" reads the file into state.settings, state.CFN and state.recentFiles
// (defaults for a missing file or key); mode "save" writes them. windowNormal is
// false while the window is maximised or minimised: the placement keys then keep
// the values already in the file. Any other mode does nothing.
// Reading corrects what the program could not use: 0/1 flags read as 1 when
// nonzero, "LastTAB" is kept within 1..2, colours within 24 bits, the titles
// within 259 characters, and a window below 200 by 150 takes the default
// placement (FitPlacementToScreens adds the screen check). Paths stay whole.
void Settings(std::string_view mode, AppState& state, const std::filesystem::path& iniFile,
              bool windowNormal = true);

}  // namespace fundscape
