// POSIX whole-file reads.
#include "assets/host_bytes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zy {
namespace {

// Reads to the end, growing past the size fstat gave (files that grow, or
// report 0 like those under /proc).
bool ReadAll(int fd, ByteBuffer& data) {
  size_t got = 0;
  while (true) {
    if (got == data.size()) data.resize(data.size() + 65536);
    const ssize_t n = read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  data.resize(got);
  return true;
}

}  // namespace

std::optional<ByteBuffer> ReadHostBytes(const std::string& host_path) {
  const int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info;
  std::optional<ByteBuffer> result;
  if (fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode)) {
    // One byte more than the size, so the final read sees the end at once.
    ByteBuffer data(static_cast<size_t>(info.st_size) + 1);
    if (ReadAll(fd, data)) result = std::move(data);
  }
  close(fd);
  return result;
}

}  // namespace zy
