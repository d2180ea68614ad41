// Test-side writer of the wire layouts, byte by byte from the documented
// tables (not through the production builders), so the production code is
// checked against the format rather than against itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zy::testing {

class WireFixture {
 public:
  WireFixture& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  WireFixture& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  WireFixture& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  WireFixture& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  WireFixture& Units(std::u16string_view text) {
    for (char16_t c : text) U16(c);
    return *this;
  }
  WireFixture& Raw(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  WireFixture& Header(uint32_t uid, uint16_t type, uint8_t sequence) {
    return U32(uid).U16(type).U8(sequence).U8(0);
  }

  std::vector<uint8_t> bytes;
};

// Server to client: the login reply (16 bytes).
inline std::vector<uint8_t> LoginReply(uint32_t uid, uint8_t seq, int32_t rate, int32_t size) {
  return WireFixture().Header(uid, 101, seq).U32(uint32_t(rate)).U32(uint32_t(size)).bytes;
}

// Server to client: 14 + 2c bytes, uid 0, a zero unit after the text.
inline std::vector<uint8_t> ServerScript(std::u16string_view text, uint8_t seq = 0) {
  return WireFixture()
      .Header(0, 103, seq)
      .U16(uint16_t(text.size()))
      .U8(2)
      .U8(0)
      .Units(text)
      .U16(0)
      .bytes;
}

// Server to client: the 24-byte block header and the data.
inline std::vector<uint8_t> BinaryBlock(uint32_t uid, std::string_view name,
                                        const std::vector<uint8_t>& data) {
  WireFixture f;
  f.Header(uid, 102, 0);
  for (size_t i = 0; i < 12; ++i) f.U8(i < name.size() ? uint8_t(name[i]) : 0);
  f.U32(uint32_t(data.size())).Raw(data);
  return f.bytes;
}

inline std::vector<uint8_t> Ack(uint32_t uid, uint8_t acknowledged) {
  return WireFixture().Header(uid, 104, 0).U8(acknowledged).Zeros(3).bytes;
}

inline std::vector<uint8_t> KeepAlive(uint32_t uid) {
  return WireFixture().Header(uid, 106, 0).bytes;
}

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace zy::testing
