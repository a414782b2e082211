// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/home_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace fundscape {

HomeLock::Result HomeLock::Acquire() {
  if (fd_ >= 0) return Result::Owned;
  // An owner that is just releasing removes the file: the lock must be taken
  // on the file that still has the name, so a few tries may be needed.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return Result::Unavailable;
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool busy = errno == EWOULDBLOCK;
      ::close(fd);
      return busy ? Result::HeldByAnother : Result::Unavailable;
    }
    struct stat named {};
    if (::stat(path_.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
      ::close(fd);
      continue;
    }
    // Who holds it, for a person looking at the file; the lock itself is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
      [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    return Result::Owned;
  }
  return Result::Unavailable;
}

void HomeLock::Release() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());  // while still locked, so no one takes a file that is going away
  ::close(fd_);
  fd_ = -1;
}

std::filesystem::path LockFileFor(const AppPaths& paths) {
  std::filesystem::path file = paths.settingsFile;
  file.replace_extension(".lock");
  return file;
}

bool ClaimHome(StoredState& state, Dialogs& dialogs, HomeLock& lock) {
  if (lock.Acquire() != HomeLock::Result::HeldByAnother) return true;
  const int style = mb::kYesNo | mb::kIconQuestion | mb::kTaskModal;
  if (dialogs.MsgBoxX(kAlreadyRunningText, style, "Fundscape") != mb::kIdYes) return false;
  state.keepSettingsFile = true;
  state.keepSession = true;
  state.startupNotice = kSecondInstanceNotice;
  return true;
}

}  // namespace fundscape
