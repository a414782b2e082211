// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/home_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../app/plan_fixture.h"
#include "app/file_commands.h"
#include "app/plan_files.h"
#include "storage/settings_file.h"

namespace fundscape {
namespace {

using testing::PlanFixture;
using testing::ReadFileText;
using testing::WriteFileText;

// Takes the lock path from the fixture's own paths, so the locks made here and the session and
// settings files belong to the same temporary home.
class HomeLockTest : public PlanFixture {
 protected:
  std::filesystem::path lockFile() const { return LockFileFor(paths); }
};

TEST_F(HomeLockTest, OneOwnerAtATimeAndReleasedOnExit) {
  EXPECT_EQ(lockFile(), dir / "fundscape.lock");
  HomeLock first(lockFile());
  EXPECT_EQ(first.Acquire(), HomeLock::Result::Owned);
  // Two lock objects exclude each other even inside one process, which lets most of these tests
  // play two running programs without starting a second one.
  HomeLock second(lockFile());
  EXPECT_EQ(second.Acquire(), HomeLock::Result::HeldByAnother);
  first.Release();
  EXPECT_FALSE(std::filesystem::exists(lockFile()));
  // The refused object can simply try again; a failed Acquire leaves it usable.
  EXPECT_EQ(second.Acquire(), HomeLock::Result::Owned);
}

// A program that died kept no lock: its file is taken over.
TEST_F(HomeLockTest, ALockFileLeftByAProgramThatDiedIsTakenOver) {
  // A leftover file with a process number in it does not count as a held lock, so the child below
  // must still get ownership.
  WriteFileText(lockFile(), "999999\n");
  // The child reports through its exit status, because a failed expectation in it would not reach
  // the parent's results. Leaving by _exit runs no destructors, so the lock file stays behind.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HomeLock dying(lockFile());
    ::_exit(dying.Acquire() == HomeLock::Result::Owned ? 0 : 1);  // no release: as if killed
  }
  int status = 0;
  // Waiting makes sure the child is gone, and its hold with it, before the next lock is tried.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(std::filesystem::exists(lockFile()));

  HomeLock next(lockFile());
  EXPECT_EQ(next.Acquire(), HomeLock::Result::Owned);
  // The taken-over file holds the new owner's number alone, with nothing left of the longer or
  // shorter text before it.
  EXPECT_EQ(ReadFileText(lockFile()), std::to_string(::getpid()) + "\n");
}

TEST_F(HomeLockTest, NoLockCanBeHadWhereNoFileCanBe) {
  std::filesystem::create_directory(lockFile());  // the name is taken by a folder
  HomeLock lock(lockFile());
  EXPECT_EQ(lock.Acquire(), HomeLock::Result::Unavailable);
  // Being unable to lock is not treated as another program running: the start goes ahead without a
  // question.
  EXPECT_TRUE(ClaimHome(*state, dialogs, lock));
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_FALSE(state->keepSession);
}

// With "AutoSaveSession" on, two programs on one home would overwrite each
// other's session and settings.
TEST_F(HomeLockTest, ASecondInstanceStartsWithoutTheSessionAndWritesNeitherFile) {
  HomeLock running(lockFile());
  ASSERT_EQ(running.Acquire(), HomeLock::Result::Owned);
  WriteFileText(paths.settingsFile, "[All]\nAutoSaveSession= 1\n");
  const std::string settingsBefore = ReadFileText(paths.settingsFile);
  {
    // A separate state plays the first program and writes a real session, whose bytes are the
    // baseline for the comparison at the end.
    AppState first;
    NewCFN(first, window);
    first.settings.AutoSaveSession = 1;
    ASSERT_TRUE(SaveSession(first, paths));
  }
  const std::string sessionBefore = ReadFileText(paths.sessionFile);

  HomeLock second(lockFile());
  dialogs.answers = {mb::kIdYes};
  // Yes lets the program start although it does not own the lock.
  ASSERT_TRUE(ClaimHome(*state, dialogs, second));
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, kAlreadyRunningText);
  EXPECT_EQ(dialogs.boxes[0].style, mb::kYesNo | mb::kIconQuestion | mb::kTaskModal);

  // Reading the settings is still allowed. AutoSaveSession comes back as 1, so it is not this
  // setting that keeps the session from being restored below.
  Settings("get", *state, paths.settingsFile);
  EXPECT_EQ(state->settings.AutoSaveSession, 1);
  StartUp(*state, window, dialogs, paths);
  EXPECT_NE(window.status, "  Welcome to Fundscape  ...  last session restored  ...");
  EXPECT_EQ(state->startupNotice, kSecondInstanceNotice);

  // Unsaved work is asked about on closing, since no session keeps it.
  EditGrid("44");
  EXPECT_TRUE(SystemCommand(*state, window, dialogs, paths, 1, /*isClose=*/false));
  dialogs.answers = {mb::kIdCancel};
  EXPECT_FALSE(SystemCommand(*state, window, dialogs, paths, 1, /*isClose=*/true));
  EXPECT_EQ(dialogs.boxes.back().text, "The file has been changed. Save the changes?");
  // Changes a setting first, so that a save that did write would be likely to show in the file.
  state->settings.ShowPie = 0;
  Settings("save", *state, paths.settingsFile);

  EXPECT_EQ(ReadFileText(paths.sessionFile), sessionBefore);
  EXPECT_EQ(ReadFileText(paths.settingsFile), settingsBefore);
}

TEST_F(HomeLockTest, NoToTheQuestionEndsTheSecondStart) {
  HomeLock running(lockFile());
  ASSERT_EQ(running.Acquire(), HomeLock::Result::Owned);
  HomeLock second(lockFile());
  dialogs.answers = {mb::kIdNo};
  // A false result tells the caller to end the start, and the lock stays with the first program.
  EXPECT_FALSE(ClaimHome(*state, dialogs, second));
  EXPECT_FALSE(second.Owned());
}

}  // namespace
}  // namespace fundscape
