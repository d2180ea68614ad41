// Little-endian encoding of the engine's record primitives into a byte
// buffer; the counterpart of ByteReader. ZyFileIO writes files through it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zy {

class ByteWriter {
 public:
  void WriteInt32(int32_t value);
  void WriteInt16(int16_t value);
  void WriteByte(uint8_t value);
  void WriteFloat(float value);
  // A 32-bit count of UTF-16 code units, then the units; no terminator.
  void WriteText(std::u16string_view text);

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  void Clear() { m_bytes.clear(); }

 private:
  void Put32(uint32_t value);
  void Put16(uint16_t value);

  std::vector<uint8_t> m_bytes;
};

}  // namespace zy
