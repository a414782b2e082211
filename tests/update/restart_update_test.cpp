// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/restart_update.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../storage/temp_folder.h"
#include "../platform/scripted_dialogs.h"
#include "update/check_for_update.h"
#include "update_fixture.h"

// Follows an update through to the restarted program: CheckForUpdate fetches a signed script,
// RestartUpdate puts it in the program's place, and Launcher really runs it. The script leaves a
// marker file, which shows which version ran. CheckForUpdate has to finish with an accepted
// restart first, because RestartUpdate works from the .new file it leaves beside the program. The
// environment declared here is handed to the started process.
extern char** environ;

namespace fundscape {
namespace {

namespace fs = std::filesystem;
using testing::FakeUpdateServer;
using testing::MarkerScript;
using testing::ReadFileText;
using testing::TempFolder;
using testing::TestKeys;
using testing::WriteFileText;

// Starts the program and waits (bounded) for it to end, so no test leaves a process behind.
struct Launcher {
  // Filled before the start is tried, so a failed launch is listed too.
  std::vector<fs::path> started;
  // True only for a normal exit with status 0. WNOHANG makes waitpid return 0 while the child
  // runs, so the loop can give up after 10 seconds; the child is then killed and waited for once
  // more, which leaves no zombie.
  bool operator()(const fs::path& program) {
    started.push_back(program);
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > giveUp) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

// Keeps just the box answers and whether a restart was asked.
class RestartHost : public UpdateHost {
 public:
  ScriptedDialogs scripted;
  bool restartAsked = false;
  Dialogs& dialogs() override { return scripted; }
  ScreenRect WindowRect() override { return {}; }
  void ShowProgress() override {}
  void SetProgress(int) override {}
  void CloseProgress() override {}
  void Beep() override {}
  void EndForRestart() override { restartAsked = true; }
};

TEST(RestartUpdate, ASignedDownloadReplacesTheProgramAndStarts) {
  const TestKeys keys;
  FakeUpdateServer server(keys, MarkerScript("new"));
  TempFolder dir;
  const fs::path program = dir / "FundScape";
  WriteFileText(program, MarkerScript("old"));
  // An unusual mode, so that the check below shows it was carried over to the new file.
  fs::permissions(program, fs::perms(0750));
  WriteFileText(dir / "FundScape.old", "older version");

  UpdateConfig config;
  config.server = {"127.0.0.1", server.port()};
  config.executable = program;
  config.releaseKey = keys.key;
  config.timeoutMs = 5000;
  RestartHost host;
  host.scripted.msgBoxAnswers = {mb::kIdOk, mb::kIdOk};
  CheckForUpdate("3.06", config, host);
  ASSERT_TRUE(host.restartAsked);

  Launcher launch;
  // std::ref makes RestartUpdate call this very object; a copy would keep the list of started
  // programs to itself.
  ASSERT_TRUE(RestartUpdate(program, std::ref(launch)));
  EXPECT_EQ(launch.started, std::vector<fs::path>{program});
  EXPECT_EQ(ReadFileText(dir / "FundScape.marker"), "new\n");
  // The installed file is the whole download, signature trailer included.
  EXPECT_EQ(ReadFileText(program), server.signedBody());
  EXPECT_EQ(fs::status(program).permissions(), fs::perms(0750));
  // The program just replaced becomes the .old file, and the older one written above is gone.
  EXPECT_EQ(ReadFileText(dir / "FundScape.old"), MarkerScript("old"));
  EXPECT_FALSE(fs::exists(dir / "FundScape.new"));
}

// The .old file must survive as well: moving the program aside before looking for a download would
// lose it.
TEST(RestartUpdate, WithoutADownloadNothingIsTouched) {
  TempFolder dir;
  const fs::path program = dir / "fundscape";
  WriteFileText(program, "current");
  WriteFileText(dir / "fundscape.old", "older");
  Launcher launch;
  EXPECT_FALSE(RestartUpdate(program, std::ref(launch)));
  EXPECT_TRUE(launch.started.empty());
  EXPECT_EQ(ReadFileText(program), "current");
  EXPECT_EQ(ReadFileText(dir / "fundscape.old"), "older");
}

}  // namespace
}  // namespace fundscape
