// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/plan_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace fundscape {

PlanReadResult ReadPlanFile(const std::filesystem::path& path, BasicPlanRecord& B,
                            AdvancedPlanRecord& A) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? PlanReadResult::Missing : PlanReadResult::Unreadable;
  }
  // Checked before opening, so that a pipe or a device is never opened at all.
  if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(kPlanFileSize)) {
    return PlanReadResult::NotPlanFile;
  }
  // O_NONBLOCK: should the name have become a pipe meanwhile, open does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return PlanReadResult::Unreadable;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size != static_cast<off_t>(kPlanFileSize)) {
    ::close(fd);
    return PlanReadResult::NotPlanFile;
  }
  std::vector<char> image(kPlanFileSize + 1);  // one extra byte notices a file that grew
  std::size_t done = 0;
  while (done < image.size()) {
    const ssize_t n = ::read(fd, image.data() + done, image.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return PlanReadResult::Unreadable;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done != kPlanFileSize) return PlanReadResult::NotPlanFile;
  std::memcpy(&B, image.data(), sizeof B);
  std::memcpy(&A, image.data() + sizeof B, sizeof A);
  return PlanReadResult::Ok;
}

bool WritePlanFile(const std::filesystem::path& path, const BasicPlanRecord& B,
                   const AdvancedPlanRecord& A, std::string* error, const WriteFaults* faults) {
  return WriteFileSafely(path, RecordImage(B, A), error, faults);
}

}  // namespace fundscape
