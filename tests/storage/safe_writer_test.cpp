// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/safe_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "temp_folder.h"

namespace fundscape {
namespace {

using testing::ReadFileText;
using testing::TempFolder;
using testing::WriteFileText;

mode_t ModeOf(const std::filesystem::path& file) {
  // Zeroed first, so that a failed stat yields mode 0 instead of leftover stack contents.
  struct stat info {};
  ::stat(file.c_str(), &info);
  // The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits: a
  // regular file's 0100640 becomes 0640.
  return info.st_mode & 07777;
}

TEST(SafeWriter, ReplacesALongerFileWhole) {
  TempFolder dir;
  WriteFileText(dir / "plan.pln", std::string(100000, 'o'));
  std::string error;
  ASSERT_TRUE(WriteFileSafely(dir / "plan.pln", "new contents", &error)) << error;
  EXPECT_EQ(ReadFileText(dir / "plan.pln"), "new contents");
  // One entry means that the temporary file used for the save is gone as well.
  EXPECT_EQ(dir.CountEntries(), 1u);
}

TEST(SafeWriter, ANameOfTheLongestAllowedLengthCanBeReplaced) {
  // Both names fill the 255 bytes Linux allows: 251 + 4 for the ASCII one, 85 * 3 for the euro
  // signs. A temporary name made by adding to the whole target name would be too long for the file
  // system.
  std::string euros;
  for (int i = 0; i < 85; ++i) euros += "\u20AC";  // 255 bytes of three-byte characters
  for (const std::string& name : {std::string(251, 'n') + ".pln", euros}) {
    SCOPED_TRACE(name.size());
    TempFolder dir;
    WriteFileText(dir / name, "old");
    std::string error;
    ASSERT_TRUE(WriteFileSafely(dir / name, "new", &error)) << error;
    EXPECT_EQ(ReadFileText(dir / name), "new");
    EXPECT_EQ(dir.CountEntries(), 1u);
  }
}

TEST(SafeWriter, ShortWritesAreContinued) {
  TempFolder dir;
  const std::string bytes(68585, 'x');
  WriteFaults faults;
  // At 1000 bytes a write, the 68585 bytes take 68 full pieces and a last one of 585, so the
  // writer must carry on from where each write stopped.
  faults.chunk = 1000;
  ASSERT_TRUE(WriteFileSafely(dir / "a", bytes, nullptr, &faults));
  EXPECT_EQ(ReadFileText(dir / "a"), bytes);
}

TEST(SafeWriter, KeepsThePermissionsOfTheReplacedFile) {
  TempFolder dir;
  WriteFileText(dir / "a", "old");
  ::chmod((dir / "a").c_str(), 0640);
  ASSERT_TRUE(WriteFileSafely(dir / "a", "new"));
  EXPECT_EQ(ModeOf(dir / "a"), 0640u);

  // The umask belongs to the whole process. It is put back before the assertion, because a failing
  // ASSERT returns at once and would leave it changed for later tests. With 022, the usual 0666 of
  // a new file becomes 0644.
  const mode_t old = ::umask(022);
  const bool written = WriteFileSafely(dir / "new", "new");
  ::umask(old);
  ASSERT_TRUE(written);
  EXPECT_EQ(ModeOf(dir / "new"), 0644u);  // like any new file, not a private temporary
}

// Runs `body` without the super-user's right to write any file: in a child
// process as "nobody" when the tests run as root. Returns what `body` returns.
int WithoutRoot(const std::filesystem::path& folder, const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  // The child loses root's rights, yet saving needs to create and rename entries in this folder,
  // so it is opened to everyone first.
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  const pid_t child = ::fork();
  // The child must end through _exit: a normal return would carry on with the test in a second
  // process and run the destructors and exit handlers that belong to the parent.
  if (child == 0) {
    // The group goes first, since after setuid the process no longer has the right to change it.
    // Exit code 100 marks a failed switch, apart from the results the body gives.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // An exit status carries only 8 bits, so the body should return 0 to 255 and avoid 100 and 101;
  // 101 means that the child did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST(SafeWriter, AReadOnlyFileIsNotReplaced) {
  TempFolder dir;
  WriteFileText(dir / "locked.pln", "old");
  WriteFileText(dir / "open.pln", "old");
  ::chmod((dir / "locked.pln").c_str(), 0444);
  ::chmod((dir / "open.pln").c_str(), 0666);
  // When run as root, this executes in the child, where changes to variables and failed
  // expectations would not reach the parent. The outcome therefore travels as a number.
  const int result = WithoutRoot(dir.path(), [&] {
    std::string error;
    const bool locked = WriteFileSafely(dir / "locked.pln", "new", &error);
    const bool open = WriteFileSafely(dir / "open.pln", "new");
    // Bit 1 says the locked file was replaced, bit 2 the open one, bit 4 that the refusal gave no
    // error text. The wanted result is exactly 2: only the open file was written and the refusal
    // was explained.
    return (locked ? 1 : 0) | (open ? 2 : 0) | (error.empty() ? 4 : 0);
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(ReadFileText(dir / "locked.pln"), "old");
  EXPECT_EQ(ReadFileText(dir / "open.pln"), "new");
  EXPECT_EQ(ModeOf(dir / "locked.pln"), 0444u);
  EXPECT_EQ(dir.CountEntries(), 2u);
}

TEST(SafeWriter, ReplacesTheTargetOfASymbolicLink) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "real");
  WriteFileText(dir / "real" / "plan.pln", "old");
  // The chain has two hops, link.pln to hop to real/plan.pln, so resolving just one level would
  // replace hop by a regular file.
  std::filesystem::create_symlink("real/plan.pln", dir / "hop");
  std::filesystem::create_symlink("hop", dir / "link.pln");

  ASSERT_TRUE(WriteFileSafely(dir / "link.pln", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.pln"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "hop"));
  EXPECT_EQ(ReadFileText(dir / "real" / "plan.pln"), "new");
  // The three entries are real, hop and link.pln; a temporary file left beside the links would
  // make a fourth.
  EXPECT_EQ(dir.CountEntries(), 3u);
}

TEST(SafeWriter, RefusesWhatIsNotAFolderOrARegularFile) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "folder");
  EXPECT_FALSE(WriteFileSafely(dir / "folder", "x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  EXPECT_FALSE(WriteFileSafely(dir / "missing" / "a.pln", "x"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  // An empty path names no file and is refused like the others.
  EXPECT_FALSE(WriteFileSafely("", "x"));
  ASSERT_EQ(::mkfifo((dir / "pipe.pln").c_str(), 0600), 0);
  EXPECT_FALSE(WriteFileSafely(dir / "pipe.pln", "x"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.pln"));
  // Only the folder and the pipe made by the test remain, so the refused saves left nothing
  // behind.
  EXPECT_EQ(dir.CountEntries(), 2u);
}

TEST(SafeWriter, EveryFailingStepLeavesTheOldFileAndNoTemporaryFile) {
  for (const WriteStep step : {WriteStep::Open, WriteStep::Chmod, WriteStep::Write, WriteStep::Sync,
                               WriteStep::Close, WriteStep::Link, WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // Without an earlier file, a failed save must leave the folder empty, not a partial plan under
    // the final name.
    for (const bool existed : {true, false}) {
      if (step == WriteStep::Chmod && !existed) continue;  // a new file keeps the default mode
      TempFolder dir;
      if (existed) WriteFileText(dir / "plan.pln", "old plan");
      WriteFaults faults;
      faults.failAt = step;
      std::string error;
      EXPECT_FALSE(WriteFileSafely(dir / "plan.pln", std::string(5000, 'n'), &error, &faults));
      EXPECT_FALSE(error.empty());
      if (existed) {
        EXPECT_EQ(ReadFileText(dir / "plan.pln"), "old plan");
        EXPECT_EQ(dir.CountEntries(), 1u);
      } else {
        EXPECT_EQ(dir.CountEntries(), 0u);
      }
    }
  }
}

TEST(SafeWriter, AFolderSyncFailureAfterTheRenameStillCountsAsSaved) {
  TempFolder dir;
  WriteFileText(dir / "a", "old");
  WriteFaults faults;
  faults.failAt = WriteStep::SyncFolder;
  // Once the rename is done the new contents are in place. Reporting a failure here would tell the
  // caller that the old file still stands.
  EXPECT_TRUE(WriteFileSafely(dir / "a", "new", nullptr, &faults));
  EXPECT_EQ(ReadFileText(dir / "a"), "new");
}

// A save killed at any point leaves the plan whole; whatever temporary file
// it left is gone after the next save into that folder.
TEST(SafeWriter, WhatAKilledSaveLeftIsRemovedByTheNextSave) {
  for (const bool namedTemp : {false, true}) {
    for (const WriteStep step : {WriteStep::Write, WriteStep::Sync, WriteStep::Close, WriteStep::Link,
                                 WriteStep::Rename}) {
      if (namedTemp && step == WriteStep::Link) continue;  // a named file needs no link
      SCOPED_TRACE(std::to_string(namedTemp) + " " + std::to_string(static_cast<int>(step)));
      TempFolder dir;
      WriteFileText(dir / "plan.pln", "old plan");
      WriteFileText(dir / "other.pln", "other plan");
      WriteFaults killed;
      // Unlike failAt, which expects the writer to tidy up after itself, killAt stands for a
      // process that stops at this step, so a named temporary file may stay behind.
      killed.killAt = step;
      killed.namedTemp = namedTemp;
      EXPECT_FALSE(WriteFileSafely(dir / "plan.pln", "new plan", nullptr, &killed));
      EXPECT_EQ(ReadFileText(dir / "plan.pln"), "old plan");

      std::string error;
      // This save goes to a different file on purpose: the clean-up has to cover leftovers of
      // other targets in the folder, not just those of the file being saved.
      ASSERT_TRUE(WriteFileSafely(dir / "other.pln", "saved", &error)) << error;
      EXPECT_EQ(dir.CountEntries(), 2u);
      EXPECT_EQ(ReadFileText(dir / "plan.pln"), "old plan");
    }
  }
}

TEST(SafeWriter, AnUnnamedSaveLeavesNothingWhenKilledBeforeItIsNamed) {
  TempFolder dir;
  WriteFaults killed;
  killed.killAt = WriteStep::Link;
  // A file that has no directory entry yet is freed by the kernel when its last descriptor closes,
  // so there is nothing for a later save to remove.
  EXPECT_FALSE(WriteFileSafely(dir / "plan.pln", "new", nullptr, &killed));
  EXPECT_EQ(dir.CountEntries(), 0u);
}

// Another program's save into the same folder is still writing its file.
TEST(SafeWriter, ATemporaryFileStillBeingWrittenIsLeftAlone) {
  TempFolder dir;
  // The name has the form of a temporary one: a dot, the target's name, a dot, 16 hex digits and
  // .tmp. Only the lock taken below keeps it from being removed.
  const auto busy = dir / ".plan.pln.0123456789abcdef.tmp";
  WriteFileText(busy, "half");
  const int fd = ::open(busy.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to the open file description, so a second open of the file conflicts with
  // it even within one process. That lets the test play the other program.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  WriteFileText(dir / ".notes.txt.tmp", "not ours");
  // Named like one of ours, but its tail is not the hex of a temporary name.
  WriteFileText(dir / ".plan.pln.ghijklmnopqrstuv.tmp", "not ours either");
  EXPECT_TRUE(WriteFileSafely(dir / "other.pln", "saved"));
  EXPECT_TRUE(std::filesystem::exists(busy));
  EXPECT_TRUE(std::filesystem::exists(dir / ".notes.txt.tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / ".plan.pln.ghijklmnopqrstuv.tmp"));
  ::close(fd);
  // Closing the descriptor released the lock, so the same file now counts as abandoned and this
  // save removes it.
  EXPECT_TRUE(WriteFileSafely(dir / "other.pln", "saved again"));
  EXPECT_FALSE(std::filesystem::exists(busy));
}

}  // namespace
}  // namespace fundscape
