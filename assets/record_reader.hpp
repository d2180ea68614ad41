// RecordReader: where ZyFileIO's record reads come from. Two kinds: bytes
// already in memory (ByteReader: a file bin's inflated entry, a download, a
// test buffer) and a host file read as the records ask for it
// (FileStreamReader). Every read is exact: it gives all its bytes or fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zy {

class RecordReader {
 public:
  virtual ~RecordReader() = default;

  virtual bool ReadInt32(int32_t& out) = 0;
  virtual bool ReadInt16(int16_t& out) = 0;
  virtual bool ReadByte(uint8_t& out) = 0;
  virtual bool ReadFloat(float& out) = 0;
  // A 32-bit count of UTF-16 code units, then the units; the count is
  // checked against Remaining() before any text is allocated.
  virtual bool ReadText(std::u16string& out) = 0;
  // Exactly out.size() bytes as they stand (bulk arrays), or false; a file
  // cut short while it is streamed may leave `out` partly written.
  virtual bool ReadBytes(std::span<uint8_t> out) = 0;
  // Bytes left to read; readers bound their counts by it before allocating.
  virtual size_t Remaining() const = 0;
};

}  // namespace zy
