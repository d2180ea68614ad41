// Bounds-checked little-endian reads over bytes held in memory: the record
// encoding of engine files (int32, int16, byte, float, counted UTF-16 text).
// A read that would pass the end fails, leaves its destination unchanged and
// does not move the position, so a damaged file can never be over-read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "assets/record_reader.hpp"

namespace zy {

class ByteReader final : public RecordReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes = {}) : m_bytes(bytes) {}

  bool ReadInt32(int32_t& out) override;
  bool ReadInt16(int16_t& out) override;
  bool ReadByte(uint8_t& out) override;
  bool ReadFloat(float& out) override;
  // A 32-bit count of UTF-16 code units, then the units. The count is checked
  // against the bytes that remain before any text is allocated.
  bool ReadText(std::u16string& out) override;
  // Exactly out.size() bytes as they stand (bulk arrays), or nothing.
  bool ReadBytes(std::span<uint8_t> out) override;

  size_t Position() const { return m_position; }
  size_t Remaining() const override { return m_bytes.size() - m_position; }

 private:
  // The next `count` bytes, or nullptr (and no move) when fewer remain.
  const uint8_t* Take(size_t count);

  std::span<const uint8_t> m_bytes;
  size_t m_position = 0;
};

}  // namespace zy
