// Little-endian decoding with bounds checks.
#include "assets/byte_reader.hpp"

#include <bit>
#include <cstring>

namespace zy {
namespace {

// Assembles four bytes lowest first: bytes 78 56 34 12 give 0x12345678.
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

// The only place the position moves; every read goes through it, so a failed read leaves the
// position where it was.
const uint8_t* ByteReader::Take(size_t count) {
  if (count > Remaining()) return nullptr;
  const uint8_t* p = m_bytes.data() + m_position;
  m_position += count;
  return p;
}

bool ByteReader::ReadInt32(int32_t& out) {
  const uint8_t* p = Take(4);
  if (!p) return false;
  out = static_cast<int32_t>(Le32(p));
  return true;
}

bool ByteReader::ReadInt16(int16_t& out) {
  const uint8_t* p = Take(2);
  if (!p) return false;
  out = static_cast<int16_t>(Le16(p));
  return true;
}

bool ByteReader::ReadByte(uint8_t& out) {
  const uint8_t* p = Take(1);
  if (!p) return false;
  out = *p;
  return true;
}

bool ByteReader::ReadFloat(float& out) {
  const uint8_t* p = Take(4);
  if (!p) return false;
  // The four bytes are the float's bit pattern, reinterpreted without numeric conversion.
  out = std::bit_cast<float>(Le32(p));
  return true;
}

bool ByteReader::ReadBytes(std::span<uint8_t> out) {
  const uint8_t* p = Take(out.size());
  if (!p) return false;
  // memcpy is skipped for an empty span, whose data pointer may be null.
  if (!out.empty()) std::memcpy(out.data(), p, out.size());
  return true;
}

bool ByteReader::ReadText(std::u16string& out) {
  const size_t start = m_position;
  int32_t count = 0;
  if (!ReadInt32(count)) return false;
  // A negative or oversized count is damage, not a request to allocate.
  if (count < 0 || static_cast<size_t>(count) > Remaining() / 2) {
    m_position = start;
    return false;
  }
  // Cannot fail after the check above, so p is non-null here.
  const uint8_t* p = Take(static_cast<size_t>(count) * 2);
  std::u16string text(static_cast<size_t>(count), u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(Le16(p + 2 * i));
  out = std::move(text);
  return true;
}

}  // namespace zy
