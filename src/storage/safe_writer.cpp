#include "storage/safe_writer.h"

#include "model/number_text.h"

#include <fcntl.h>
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

// Creates a new file beside `target` that no other writer can share.
int CreateTemp(const fs::path& target, fs::path& tempPath) {
  std::random_device seed;
  std::mt19937_64 random(seed() ^ static_cast<unsigned long long>(::getpid()));
  const fs::path folder = target.parent_path();
  const std::string stem = TempStem(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    tempPath = folder / ("." + stem + "." + suffix + ".tmp");
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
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

  struct stat old {};
  const bool replacing = ::stat(real.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode)) return Fail(error, "not a regular file", EINVAL);
  // The rename would replace a file its owner made read-only; writing in place could not.
  if (replacing && ::faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0) {
    return Fail(error, "the file is read-only", errno);
  }

  fs::path tempPath;
  const int fd = Injected(faults, WriteStep::Open, EACCES) ? -1 : CreateTemp(real, tempPath);
  if (fd < 0) return Fail(error, "cannot create a file in the folder", errno);

  auto abandon = [&](const char* what, int code, bool open) {
    if (open) ::close(fd);
    ::unlink(tempPath.c_str());
    return Fail(error, what, code);
  };

  if (replacing && (Injected(faults, WriteStep::Chmod, EPERM) ||
                    ::fchmod(fd, old.st_mode & 07777) != 0)) {
    return abandon("cannot keep the permissions", errno, true);
  }
  if (!WriteAll(fd, bytes, faults)) return abandon("cannot write", errno, true);
  if (Injected(faults, WriteStep::Sync, EIO) || ::fsync(fd) != 0) {
    return abandon("cannot flush to disk", errno, true);
  }
  if (::close(fd) != 0 || Injected(faults, WriteStep::Close, EIO)) {
    return abandon("cannot close", errno, false);
  }
  if (Injected(faults, WriteStep::Rename, EXDEV) || ::rename(tempPath.c_str(), real.c_str()) != 0) {
    return abandon("cannot replace the file", errno, false);
  }
  if (!Fails(faults, WriteStep::SyncFolder)) SyncFolder(real.parent_path());
  return true;
}

}  // namespace fundscape
