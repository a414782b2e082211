// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/plan_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace fundscape {
namespace {

// Moves plans between memory and disk as two fixed-size records, optionally followed by an
// extension block. Reading from disk checks the file's type and size, takes its bytes into a
// buffer and hands them to the image parser, which callers can also use directly. The parser
// settles the block before it copies the records, so a refused image changes nothing of the
// caller's. A block that fails only in its content is reported apart from the result, and that
// report can be turned into a message for the user. Writing builds the whole image in memory and
// leaves the replacement to the safe writer.
constexpr std::size_t kLargestPlanFile = kPlanFileSize + kMaxPlanBlockSize;

// A tail too short for an empty block is refused: with 68585 bytes of records and 20 of overhead,
// 68586 to 68604 fail and 68605 passes.
bool PlanFileSize(off_t size) {
  const auto n = static_cast<std::size_t>(size);
  return size >= 0 && (n == kPlanFileSize || (n >= kPlanFileSize + kPlanBlockOverhead && n <= kLargestPlanFile));
}

}  // namespace

PlanReadResult ReadPlanImage(std::string_view image, BasicPlanRecord& B, AdvancedPlanRecord& A,
                             PlanExtension* ext, PlanExtensionRead* extRead) {
  if (image.size() < kPlanFileSize || image.size() > kLargestPlanFile) return PlanReadResult::NotPlanFile;
  PlanExtensionRead read = PlanExtensionRead::None;
  PlanExtension loaded;
  if (image.size() > kPlanFileSize) {
    // Decoding goes into a local, and NotBlock returns here, before B, A or the caller's extension
    // is touched.
    switch (DecodePlanBlock(image.substr(kPlanFileSize), loaded)) {
      case PlanBlockStatus::NotBlock: return PlanReadResult::NotPlanFile;
      case PlanBlockStatus::Loaded: read = PlanExtensionRead::Loaded; break;
      case PlanBlockStatus::LoadedWithoutVariants: read = PlanExtensionRead::VariantsDamaged; break;
      case PlanBlockStatus::Damaged: read = PlanExtensionRead::Damaged; break;
      case PlanBlockStatus::UnknownVersion: read = PlanExtensionRead::UnknownVersion; break;
    }
  }
  std::memcpy(&B, image.data(), sizeof B);
  std::memcpy(&A, image.data() + sizeof B, sizeof A);
  // For a damaged or newer block the caller's extension keeps the value it came with, which is why
  // callers pass in their defaults.
  if (ext != nullptr && (read == PlanExtensionRead::Loaded || read == PlanExtensionRead::VariantsDamaged))
    *ext = std::move(loaded);
  if (extRead != nullptr) *extRead = read;
  return PlanReadResult::Ok;
}

PlanReadResult ReadPlanFile(const std::filesystem::path& path, BasicPlanRecord& B, AdvancedPlanRecord& A,
                            PlanExtension* ext, PlanExtensionRead* extRead) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // ENOTDIR means a parent in the path is not a folder, so the name cannot exist either.
    return errno == ENOENT || errno == ENOTDIR ? PlanReadResult::Missing : PlanReadResult::Unreadable;
  }
  // Checked before opening, so that a pipe or a device is never opened at all.
  if (!S_ISREG(info.st_mode) || !PlanFileSize(info.st_size)) return PlanReadResult::NotPlanFile;
  // O_NONBLOCK: should the name have become a pipe meanwhile, open does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return PlanReadResult::Unreadable;
  // The name may lead to a different file since the first check, so the opened file is tested
  // again; its size here sets the buffer.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !PlanFileSize(info.st_size)) {
    ::close(fd);
    return PlanReadResult::NotPlanFile;
  }
  std::vector<char> image(static_cast<std::size_t>(info.st_size) + 1);  // one extra byte notices a file that grew
  std::size_t done = 0;
  while (done < image.size()) {
    const ssize_t n = ::read(fd, image.data() + done, image.size() - done);
    // An interrupted read moved no bytes, so it is repeated from the same offset.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return PlanReadResult::Unreadable;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A file that shrank stops short of st_size, and one that grew fills the extra byte; both are
  // refused.
  if (done != static_cast<std::size_t>(info.st_size)) return PlanReadResult::NotPlanFile;
  return ReadPlanImage(std::string_view(image.data(), done), B, A, ext, extRead);
}

bool WritePlanFile(const std::filesystem::path& path, const BasicPlanRecord& B, const AdvancedPlanRecord& A,
                   std::string* error, const WriteFaults* faults) {
  return WriteFileSafely(path, RecordImage(B, A), error, faults);
}

bool WritePlanFile(const std::filesystem::path& path, const BasicPlanRecord& B, const AdvancedPlanRecord& A,
                   const PlanExtension& ext, std::string* error, const WriteFaults* faults) {
  // With only default values the block is empty, so the file is the same as the overload without
  // an extension writes.
  return WriteFileSafely(path, RecordImage(B, A) + EncodePlanBlock(ext), error, faults);
}

std::string ExtensionReadMessage(PlanExtensionRead read, const std::string& name) {
  switch (read) {
    case PlanExtensionRead::Damaged:
      return "The plan assumptions saved in " + name +
             " are damaged. The plan is open with the default assumptions; the file stays as it is unless you save it.";
    case PlanExtensionRead::UnknownVersion:
      return "The plan assumptions saved in " + name +
             " come from a newer Fundscape. The plan is open with the default assumptions; the file stays as it is "
             "unless you save it.";
    case PlanExtensionRead::VariantsDamaged:
      return "The plan variants saved in " + name +
             " are damaged. The plan is open without its variants; the file stays as it is unless you save it.";
    case PlanExtensionRead::None:
    case PlanExtensionRead::Loaded: break;
  }
  return {};
}

}  // namespace fundscape
