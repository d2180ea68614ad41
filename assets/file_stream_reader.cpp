// Streamed record reads with POSIX read().
#include "assets/file_stream_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "assets/read_buffer_pool.hpp"
#include "platform/log.hpp"

namespace zy {
namespace {

// Reads until `out` is full; false on an error or when the file ends first.
bool ReadFull(int fd, std::span<uint8_t> out) {
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileStreamReader::~FileStreamReader() { Close(); }

StreamOpen FileStreamReader::Open(const std::string& host_path, std::u16string_view name) {
  Close();
  m_fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (m_fd < 0) return StreamOpen::kCannotOpen;
  struct stat info;
  if (fstat(m_fd, &info) != 0) {
    Close();
    return StreamOpen::kCannotOpen;
  }
  if (!S_ISREG(info.st_mode)) {
    Close();
    return StreamOpen::kNotAFile;
  }
  m_name = name;
  m_left = static_cast<size_t>(info.st_size);
  m_buffer = BorrowReadBuffer();
  return StreamOpen::kOk;
}

void FileStreamReader::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  if (!m_buffer.empty()) ReturnReadBuffer(std::move(m_buffer));
  m_buffer = ByteBuffer();
  m_name.clear();
  m_begin = m_end = m_left = 0;
  m_failed = false;
}

bool FileStreamReader::CutShort() {
  if (!m_failed) LogLinePair(u"ZyFileIO file was cut short while it was read", m_name);
  m_failed = true;
  return false;
}

void FileStreamReader::Consume(size_t count) {
  m_begin += count;
  m_left -= count;
}

// The window moves to the front and fills as far as the buffer and the
// length at open allow, in as few reads as the system gives.
bool FileStreamReader::Fill(size_t count) {
  if (m_failed || count > m_left) return false;
  if (Buffered() >= count) return true;
  const size_t held = Buffered();
  if (held > 0) std::memmove(m_buffer.data(), m_buffer.data() + m_begin, held);
  m_begin = 0;
  m_end = held;
  const size_t target = std::min(m_buffer.size(), m_left);
  while (m_end < count) {
    const ssize_t n = read(m_fd, m_buffer.data() + m_end, target - m_end);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return CutShort();
    m_end += static_cast<size_t>(n);
  }
  return true;
}

template <typename Read>
bool FileStreamReader::Decode(size_t count, Read read) {
  if (!Fill(count)) return false;
  ByteReader window({m_buffer.data() + m_begin, count});
  if (!read(window)) return false;
  Consume(window.Position());
  return true;
}

bool FileStreamReader::ReadInt32(int32_t& out) {
  return Decode(4, [&out](ByteReader& r) { return r.ReadInt32(out); });
}
bool FileStreamReader::ReadInt16(int16_t& out) {
  return Decode(2, [&out](ByteReader& r) { return r.ReadInt16(out); });
}
bool FileStreamReader::ReadByte(uint8_t& out) {
  return Decode(1, [&out](ByteReader& r) { return r.ReadByte(out); });
}
bool FileStreamReader::ReadFloat(float& out) {
  return Decode(4, [&out](ByteReader& r) { return r.ReadFloat(out); });
}

// The count is looked at before it is taken, so a refused count leaves the
// position where it was, as with bytes in memory.
bool FileStreamReader::ReadText(std::u16string& out) {
  int32_t count = 0;
  if (!Fill(4) || !ByteReader({m_buffer.data() + m_begin, 4}).ReadInt32(count)) return false;
  if (count < 0 || static_cast<size_t>(count) > (m_left - 4) / 2) return false;
  const size_t units = static_cast<size_t>(count);
  if (4 + 2 * units <= m_buffer.size()) {
    return Decode(4 + 2 * units, [&out](ByteReader& r) { return r.ReadText(out); });
  }
  Consume(4);
  return ReadLongText(units, out);
}

bool FileStreamReader::ReadLongText(size_t units, std::u16string& out) {
  ByteBuffer bytes(2 * units);
  if (!ReadBytes(bytes)) return false;
  std::u16string text(units, u'\0');
  for (size_t i = 0; i < units; ++i) {
    text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  out = std::move(text);
  return true;
}

// What the window holds is copied; the rest of a large array is read
// straight into place.
bool FileStreamReader::ReadBytes(std::span<uint8_t> out) {
  if (m_failed || out.size() > m_left) return false;
  const size_t from_window = std::min(out.size(), Buffered());
  if (from_window > 0) std::memcpy(out.data(), m_buffer.data() + m_begin, from_window);
  Consume(from_window);
  const std::span<uint8_t> rest = out.subspan(from_window);
  if (rest.empty()) return true;
  if (rest.size() >= m_buffer.size()) return ReadDirect(rest);
  if (!Fill(rest.size())) return false;
  std::memcpy(rest.data(), m_buffer.data() + m_begin, rest.size());
  Consume(rest.size());
  return true;
}

bool FileStreamReader::ReadDirect(std::span<uint8_t> out) {
  if (!ReadFull(m_fd, out)) return CutShort();
  m_left -= out.size();
  return true;
}

}  // namespace zy
