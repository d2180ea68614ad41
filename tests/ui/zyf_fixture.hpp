// Writes ".zyf" font records byte by byte for the tests, independently of
// the engine's writer: a header with the given atlas size and line height,
// then version 1's 100000 entries or version 2's counted table.
#pragma once

#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zy::testing {

struct ZyfEntry {
  float width = 0;
  float u = 0;
  float v = 0;
};

class ZyfBytes {
 public:
  void Int(int32_t value) {
    const uint32_t bits = uint32_t(value);
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(bits >> (8 * i)));
  }
  void Float(float value) { Int(std::bit_cast<int32_t>(value)); }
  void Byte(uint8_t value) { bytes.push_back(value); }
  void Text(const std::u16string& text) {
    Int(int32_t(text.size()));
    for (char16_t c : text) {
      bytes.push_back(uint8_t(c & 0xff));
      bytes.push_back(uint8_t(c >> 8));
    }
  }
  std::vector<uint8_t> bytes;
};

struct ZyfFixture {
  int32_t version = 2;
  std::u16string name = u"Fixture";
  int32_t atlas = 256;
  float lineHeight = 14;
  std::map<int32_t, ZyfEntry> entries;  // code -> entry; others have no glyph
  int32_t countOverride = -1;           // version 2: the stored count, when set

  std::vector<uint8_t> Bytes() const {
    ZyfBytes out;
    out.Int(version);
    out.Text(name);
    out.Int(1);                 // effect mode
    out.Int(int32_t(entries.size()));
    out.Int(atlas);
    out.Int(atlas);
    for (int i = 0; i < 4; ++i) out.Int(7);  // pen, last glyph size
    out.Int(4);                 // margin
    out.Int(20);                // requested size
    out.Float(lineHeight);
    out.Byte(0);
    out.Int(0);
    out.Int(0);
    out.Byte(1);
    int32_t count = 100000;
    if (version == 2) {
      count = entries.empty() ? 1 : entries.rbegin()->first + 1;
      if (countOverride >= 0) count = countOverride;
      out.Int(count);
    }
    for (int32_t c = 0; c < count; ++c) {
      const auto found = entries.find(c);
      if (found == entries.end()) {
        out.Float(0);
        continue;
      }
      out.Float(found->second.width);
      out.Float(found->second.u);
      out.Float(found->second.v);
    }
    return out.bytes;
  }
};

}  // namespace zy::testing
