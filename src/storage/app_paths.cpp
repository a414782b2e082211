// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace fundscape {
namespace {

namespace fs = std::filesystem;

// An unset variable and one set to nothing both come out empty, so callers need only test empty().
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

fs::path HomeFolder() {
  const std::string home = Env("HOME");
  if (!home.empty()) return home;
  // With HOME unset or empty the user database is asked. The entry belongs to the C library, so
  // its folder is copied into a path at once.
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return fs::current_path();
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
fs::path XdgFolder(const char* variable, const fs::path& fallback) {
  // An unset variable gives an empty path, which is not absolute, so it takes the fallback just as
  // a relative value such as "conf" does.
  const fs::path value = Env(variable);
  return value.is_absolute() ? value : HomeFolder() / fallback;
}

void CreateFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);  // a folder that cannot be created is ignored
}

}  // namespace

AppPaths ResolveAppPaths(const fs::path& executable) {
  const std::string iniName = executable.filename().string() + ".ini";
  // A bare name has an empty parent, which access() would refuse; "." makes it the current folder.
  const fs::path exeFolder = executable.parent_path().empty() ? fs::path(".") : executable.parent_path();

  AppPaths paths;
  const std::string home = Env("FUNDSCAPE_HOME");
  // FUNDSCAPE_HOME wins without a write test; otherwise the program's own folder serves when it
  // can be written to.
  if (!home.empty() || ::access(exeFolder.c_str(), W_OK) == 0) {
    const fs::path base = home.empty() ? exeFolder : fs::path(home);
    paths.settingsFile = base / iniName;
    paths.plansDir = base / "plans";
    paths.filesDir = base / "files";
  } else {
    const fs::path config = XdgFolder("XDG_CONFIG_HOME", ".config") / "fundscape";
    const fs::path data = XdgFolder("XDG_DATA_HOME", fs::path(".local") / "share") / "fundscape";
    // The settings file lies directly in this folder, which neither CreateFolder call at the end
    // would make.
    CreateFolder(config);
    paths.settingsFile = config / iniName;
    paths.plansDir = data / "plans";
    paths.filesDir = data / "files";
  }
  paths.sessionFile = paths.filesDir / "session.pln";
  CreateFolder(paths.plansDir);
  CreateFolder(paths.filesDir);
  return paths;
}

}  // namespace fundscape
