// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings file, the plans folder and the files folder live.
#pragma once

#include <filesystem>

namespace fundscape {

struct AppPaths {
  std::filesystem::path settingsFile;  // "<executable name>.ini"
  std::filesystem::path plansDir;      // default folder of the file dialogs
  std::filesystem::path filesDir;      // session.pln, defaults.txt
  std::filesystem::path sessionFile;   // filesDir / "session.pln"
};

// From the executable's path and the environment (FUNDSCAPE_HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME, HOME). Creates "plans" and "files" when missing; a folder that
// cannot be created is ignored.
AppPaths ResolveAppPaths(const std::filesystem::path& executable);

}  // namespace fundscape
