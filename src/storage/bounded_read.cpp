// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace fundscape {

BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t limit, std::string& text) {
  // Every later check uses this descriptor and not the name, so the file examined is the file read
  // even if the name is changed meanwhile.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? BoundedRead::Missing : BoundedRead::Unreadable;
  struct stat info {};
  BoundedRead result = BoundedRead::Read;
  std::string buffer;
  if (::fstat(fd, &info) != 0) {
    result = BoundedRead::Unreadable;
  } else if (!S_ISREG(info.st_mode)) {
    result = BoundedRead::NotRegular;
  } else if (static_cast<std::size_t>(info.st_size) > limit) {
    result = BoundedRead::TooLarge;
  } else {
    buffer.resize(static_cast<std::size_t>(info.st_size) + 1);  // one more byte notices a file that grew
    std::size_t done = 0;
    for (;;) {
      // Growth doubles but stops at limit + 1. With a limit of 100 and a reported size of 40 the
      // buffer goes 41, 82, 101; when 101 is full too, the resize changes nothing and the next
      // test ends the loop.
      if (done == buffer.size()) buffer.resize(std::min(buffer.size() * 2, limit + 1));
      if (done == buffer.size()) {
        result = BoundedRead::TooLarge;
        break;
      }
      const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = BoundedRead::Unreadable;
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (done > limit) result = BoundedRead::TooLarge;
    // Cuts off the unread tail, which is there even when the size was reported exactly.
    buffer.resize(done);
  }
  ::close(fd);
  if (result == BoundedRead::Read) text = std::move(buffer);
  return result;
}

}  // namespace fundscape
