// FileStreamReader: record reads straight from a host file, for record files
// of tens of megabytes (visual files), so the file is never held whole.
// Reads come through a 64 KiB read buffer borrowed from a pool; a byte read
// of the buffer's size or more goes with read() straight into the caller's
// memory. Nothing is mapped: a file cut short while it is read gives a short
// read, never a fault.
//
// The file's length is taken when it opens and reads never pass it, so
// counts are bounded by what the file held then. When the file turns out
// shorter than that (cut short by another program), the read fails, one
// line is logged, and every later read fails too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "assets/byte_buffer.hpp"
#include "assets/byte_reader.hpp"
#include "assets/record_reader.hpp"

namespace zy {

enum class StreamOpen {
  kOk,
  kCannotOpen,  // missing or unreadable
  kNotAFile,    // a folder, pipe or device: read it whole instead
};

class FileStreamReader final : public RecordReader {
 public:
  FileStreamReader() = default;
  ~FileStreamReader() override;
  FileStreamReader(const FileStreamReader&) = delete;
  FileStreamReader& operator=(const FileStreamReader&) = delete;

  // `name` is the file as the engine names it, for the log line.
  StreamOpen Open(const std::string& host_path, std::u16string_view name);
  void Close();

  bool ReadInt32(int32_t& out) override;
  bool ReadInt16(int16_t& out) override;
  bool ReadByte(uint8_t& out) override;
  bool ReadFloat(float& out) override;
  bool ReadText(std::u16string& out) override;
  bool ReadBytes(std::span<uint8_t> out) override;
  size_t Remaining() const override { return m_failed ? 0 : m_left; }

 private:
  // At least `count` (at most the buffer's size) bytes in the window.
  bool Fill(size_t count);
  // Decodes one field of `count` bytes from the window.
  template <typename Read>
  bool Decode(size_t count, Read read);
  bool ReadLongText(size_t units, std::u16string& out);
  // Reads into `out` from the file, past the (empty) window.
  bool ReadDirect(std::span<uint8_t> out);
  void Consume(size_t count);
  bool CutShort();
  size_t Buffered() const { return m_end - m_begin; }

  int m_fd = -1;
  std::u16string m_name;
  ByteBuffer m_buffer;
  size_t m_begin = 0;  // the window: bytes read from the file, not yet handed out
  size_t m_end = 0;
  size_t m_left = 0;  // bytes not yet handed out, window included, by the length at open
  bool m_failed = false;
};

}  // namespace zy
