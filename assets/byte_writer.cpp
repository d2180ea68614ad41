// Little-endian encoding.
#include "assets/byte_writer.hpp"

#include <bit>

namespace zy {

// Lowest byte first: 0x12345678 is appended as 78 56 34 12, the order ByteReader expects.
void ByteWriter::Put32(uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<uint8_t>(v >> shift));
}

void ByteWriter::Put16(uint16_t v) {
  m_bytes.push_back(static_cast<uint8_t>(v));
  m_bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::WriteInt32(int32_t value) { Put32(static_cast<uint32_t>(value)); }
void ByteWriter::WriteInt16(int16_t value) { Put16(static_cast<uint16_t>(value)); }
void ByteWriter::WriteByte(uint8_t value) { m_bytes.push_back(value); }
// Writes the float's raw bit pattern, which ReadFloat turns back into the same value.
void ByteWriter::WriteFloat(float value) { Put32(std::bit_cast<uint32_t>(value)); }

void ByteWriter::WriteText(std::u16string_view text) {
  // The count is in code units, not characters, matching ByteReader::ReadText; a surrogate pair
  // counts two.
  Put32(static_cast<uint32_t>(text.size()));
  for (char16_t unit : text) Put16(static_cast<uint16_t>(unit));
}

}  // namespace zy
