// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/app_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <gtest/gtest.h>

#include "temp_folder.h"

namespace fundscape {
namespace {

using testing::TempFolder;

// Sets or clears environment variables for one test and puts them back.
class EnvGuard {
 public:
  // Records the old value before changing it. The value is copied into a string because setenv may
  // invalidate the pointer that getenv returned. The name is kept as a bare pointer, so it must
  // outlive the guard, as string literals do.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Undoes the changes newest first. A variable set twice has two entries, and the older one,
  // holding the value from before the test, has to be applied last.
  ~EnvGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) {
        ::setenv(it->name, it->value.c_str(), 1);
      } else {
        ::unsetenv(it->name);
      }
    }
  }

 private:
  struct Saved {
    const char* name;
    // Tells a variable that was unset from one that was set to an empty string, since value is
    // empty for both.
    bool had;
    std::string value;
  };
  std::vector<Saved> saved_;
};

TEST(AppPaths, BesideAWritableExecutableUnderItsOwnName) {
  TempFolder dir;
  EnvGuard env;
  // A value inherited from the shell would take the place of the executable's folder and make the
  // result depend on the machine.
  env.Set("FUNDSCAPE_HOME", nullptr);
  const AppPaths paths = ResolveAppPaths(dir / "fundscape-copy");
  EXPECT_EQ(paths.settingsFile, dir / "fundscape-copy.ini");
  EXPECT_EQ(paths.plansDir, dir / "plans");
  EXPECT_EQ(paths.filesDir, dir / "files");
  EXPECT_EQ(paths.sessionFile, dir / "files" / "session.pln");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "plans"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "files"));
}

TEST(AppPaths, FundscapeHomeTakesThePlaceOfTheExecutablesFolder) {
  TempFolder exe;
  TempFolder home;
  EnvGuard env;
  // Neither a nor b exists yet, so the folders have to be created through several levels.
  const std::string base = (home / "a" / "b").string();
  env.Set("FUNDSCAPE_HOME", base.c_str());
  const AppPaths paths = ResolveAppPaths(exe / "fundscape");
  EXPECT_EQ(paths.settingsFile, home / "a" / "b" / "fundscape.ini");
  EXPECT_EQ(paths.sessionFile, home / "a" / "b" / "files" / "session.pln");
  EXPECT_TRUE(std::filesystem::is_directory(home / "a" / "b" / "plans"));
  EXPECT_FALSE(std::filesystem::exists(exe / "plans"));
}

TEST(AppPaths, XdgFoldersWhenTheExecutablesFolderIsNotWritable) {
  const std::filesystem::path readOnly = "/proc/1";  // not writable even for root
  // Without a folder that refuses writes the fallback cannot be reached, so the test is skipped
  // rather than failed.
  if (::access(readOnly.c_str(), W_OK) == 0) GTEST_SKIP() << "no read-only folder";
  TempFolder dir;
  EnvGuard env;
  env.Set("FUNDSCAPE_HOME", nullptr);
  env.Set("HOME", dir.path().c_str());
  // With this unset, the settings go to .config under HOME, while the data folder below comes from
  // its own variable.
  env.Set("XDG_CONFIG_HOME", nullptr);
  const std::string data = (dir / "data").string();
  env.Set("XDG_DATA_HOME", data.c_str());

  const AppPaths paths = ResolveAppPaths(readOnly / "fundscape");
  EXPECT_EQ(paths.settingsFile, dir / ".config" / "fundscape" / "fundscape.ini");
  EXPECT_TRUE(std::filesystem::is_directory(dir / ".config" / "fundscape"));
  EXPECT_EQ(paths.plansDir, dir / "data" / "fundscape" / "plans");
  EXPECT_EQ(paths.sessionFile, dir / "data" / "fundscape" / "files" / "session.pln");
  EXPECT_TRUE(std::filesystem::is_directory(paths.filesDir));

  // A relative value counts as unset, which leads back to .local/share under HOME.
  env.Set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(ResolveAppPaths(readOnly / "fundscape").plansDir,
            dir / ".local" / "share" / "fundscape" / "plans");
}

TEST(AppPaths, AFolderThatCannotBeCreatedIsIgnored) {
  TempFolder dir;
  testing::WriteFileText(dir / "home", "a file where a folder should be");
  EnvGuard env;
  const std::string home = (dir / "home").string();
  env.Set("FUNDSCAPE_HOME", home.c_str());
  const AppPaths paths = ResolveAppPaths(dir / "fundscape");
  // The path is still returned as if the folder existed, so a caller learns of the failure only
  // when it uses the path.
  EXPECT_EQ(paths.plansDir, dir / "home" / "plans");
  EXPECT_FALSE(std::filesystem::is_directory(paths.plansDir));
}

}  // namespace
}  // namespace fundscape
