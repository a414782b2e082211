// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/safe_writer.h"

#include "model/number_text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

namespace fundscape {
namespace {

namespace fs = std::filesystem;

bool Fails(const WriteFaults* faults, WriteStep step) {
  return faults != nullptr && faults->failAt == step;
}

// True, with errno set, when a test asked this step to fail.
bool Injected(const WriteFaults* faults, WriteStep step, int code) {
  if (!Fails(faults, step)) return false;
  errno = code;
  return true;
}

bool Fail(std::string* error, const char* what, int code) {
  if (error != nullptr) *error = std::string(what) + ": " + std::strerror(code);
  return false;
}

// The target's name as the start of the temporary name, short enough that the
// whole temporary name stays within the file system's limit for one name.
std::string TempStem(const fs::path& target) {
  constexpr std::size_t kAdded = 1 + 1 + 16 + 4;  // "." name "." suffix ".tmp"
  std::string name = target.filename().string();
  if (name.size() + kAdded <= NAME_MAX) return name;
  return Utf8Prefix(name, std::string::npos, NAME_MAX - kAdded);
}

std::string RandomSuffix(std::mt19937_64& random) {
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
  return suffix;
}

std::mt19937_64 SeededRandom() {
  std::random_device seed;
  return std::mt19937_64(seed() ^ static_cast<unsigned long long>(::getpid()));
}

// ".<name>.<16 hex digits>.tmp", as TempStem and RandomSuffix make them.
bool IsTempName(const std::string& name) {
  constexpr std::size_t kTail = 1 + 16 + 4;  // "." suffix ".tmp"
  if (name.size() < 1 + 1 + kTail || name[0] != '.' || name.compare(name.size() - 4, 4, ".tmp") != 0) {
    return false;
  }
  const std::size_t dot = name.size() - kTail;
  if (name[dot] != '.') return false;
  for (std::size_t i = dot + 1; i < dot + 17; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A writer holds a lock on its temporary file until the file has its final
// name; one that nobody holds was left by a save that died. Only files of
// this user are touched, and links, pipes and devices are left alone.
void RemoveStaleTemps(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return;
    const fs::path path = it->path();
    if (!IsTempName(path.filename().string())) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
}

// A new file in the folder that no other writer can share, locked while it
// is written. Unnamed where the file system allows: then nothing is left
// should the program die before the file is complete.
int CreateTemp(const fs::path& folder, const fs::path& target, bool allowUnnamed, bool& unnamed,
               fs::path& tempPath) {
  const fs::path where = folder.empty() ? fs::path(".") : folder;
  unnamed = false;
  int fd = -1;
  if (allowUnnamed) {
    fd = ::open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      unnamed = true;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return -1;
    }
  }
  if (fd < 0) {
    std::mt19937_64 random = SeededRandom();
    const std::string stem = TempStem(target);
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      tempPath = folder / ("." + stem + "." + RandomSuffix(random) + ".tmp");
      fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) return -1;
    }
    if (fd < 0) {
      errno = EEXIST;
      return -1;
    }
  }
  ::flock(fd, LOCK_EX | LOCK_NB);  // a file system without locks still saves
  return fd;
}

// Gives the unnamed file a temporary name beside the target.
bool LinkTemp(int fd, const fs::path& folder, const fs::path& target, fs::path& tempPath) {
  std::mt19937_64 random = SeededRandom();
  const std::string stem = TempStem(target);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder / ("." + stem + "." + RandomSuffix(random) + ".tmp");
    if (::linkat(fd, "", AT_FDCWD, tempPath.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST &&
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

bool WriteAll(int fd, std::string_view bytes, const WriteFaults* faults) {
  // An injected write failure is a disk that fills up halfway.
  const std::size_t limit = Fails(faults, WriteStep::Write) ? bytes.size() / 2 : bytes.size();
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (done >= limit) {
      errno = ENOSPC;
      return false;
    }
    std::size_t n = limit - done;
    if (faults != nullptr && faults->chunk != 0 && n > faults->chunk) n = faults->chunk;
    const ssize_t written = ::write(fd, bytes.data() + done, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path FollowLinks(const fs::path& path) {
  fs::path current = path;
  for (int depth = 0; depth < 40; ++depth) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec))) return current;
    const fs::path next = fs::read_symlink(current, ec);
    if (ec) return current;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current;
}

bool WriteFileSafely(const fs::path& target, std::string_view bytes, std::string* error,
                     const WriteFaults* faults) {
  if (target.empty() || !target.has_filename()) return Fail(error, "no file name", EINVAL);
  const fs::path real = FollowLinks(target);
  const fs::path folder = real.parent_path();

  struct stat old {};
  const bool replacing = ::stat(real.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode)) return Fail(error, "not a regular file", EINVAL);
  // The rename would replace a file its owner made read-only; writing in place could not.
  if (replacing && ::faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0) {
    return Fail(error, "the file is read-only", errno);
  }

  RemoveStaleTemps(folder);

  bool unnamed = false;
  fs::path tempPath;
  const bool allowUnnamed = faults == nullptr || !faults->namedTemp;
  const int fd = Injected(faults, WriteStep::Open, EACCES)
                     ? -1
                     : CreateTemp(folder, real, allowUnnamed, unnamed, tempPath);
  if (fd < 0) return Fail(error, "cannot create a file in the folder", errno);
  // Holds the lock, and names the file for the link, after fd is closed.
  const int held = ::dup(fd);
  if (held < 0) {
    const int code = errno;
    ::close(fd);
    if (!unnamed) ::unlink(tempPath.c_str());
    return Fail(error, "cannot create a file in the folder", code);
  }

  bool open = true;
  bool named = !unnamed;
  auto abandon = [&](const char* what, int code) {
    if (open) ::close(fd);
    if (named) ::unlink(tempPath.c_str());
    ::close(held);
    return Fail(error, what, code);
  };
  // A test's stand-in for the program dying here: the descriptors go, nothing else happens.
  auto dies = [&](WriteStep step) {
    if (faults == nullptr || faults->killAt != step) return false;
    if (open) ::close(fd);
    ::close(held);
    Fail(error, "killed", EINTR);
    return true;
  };

  if (dies(WriteStep::Chmod)) return false;
  if (replacing && (Injected(faults, WriteStep::Chmod, EPERM) ||
                    ::fchmod(fd, old.st_mode & 07777) != 0)) {
    return abandon("cannot keep the permissions", errno);
  }
  if (dies(WriteStep::Write)) return false;
  if (!WriteAll(fd, bytes, faults)) return abandon("cannot write", errno);
  if (dies(WriteStep::Sync)) return false;
  if (Injected(faults, WriteStep::Sync, EIO) || ::fsync(fd) != 0) {
    return abandon("cannot flush to disk", errno);
  }
  if (dies(WriteStep::Close)) return false;
  open = false;
  if (::close(fd) != 0 || Injected(faults, WriteStep::Close, EIO)) return abandon("cannot close", errno);
  if (unnamed) {
    if (dies(WriteStep::Link)) return false;
    if (Injected(faults, WriteStep::Link, EIO) || !LinkTemp(held, folder, real, tempPath)) {
      return abandon("cannot give the file its name", errno);
    }
    named = true;
  }
  if (dies(WriteStep::Rename)) return false;
  if (Injected(faults, WriteStep::Rename, EXDEV) || ::rename(tempPath.c_str(), real.c_str()) != 0) {
    return abandon("cannot replace the file", errno);
  }
  ::close(held);
  if (!Fails(faults, WriteStep::SyncFolder)) SyncFolder(folder);
  return true;
}

}  // namespace fundscape
