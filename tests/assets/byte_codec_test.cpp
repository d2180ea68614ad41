// The record encoding against known bytes: each primitive is written and
// read back and compared with the bytes written out by hand, and reads past
// the end (or with a damaged text count) leave everything as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "assets/byte_reader.hpp"
#include "assets/byte_writer.hpp"

namespace zy {
namespace {

using ByteList = std::vector<uint8_t>;

// Each case ties one write to its exact byte image and a matching read, so both directions are
// checked against the same hand-written bytes.
struct PrimitiveCase {
  const char* what;
  std::function<void(ByteWriter&)> write;
  ByteList expected;
  // Reads one value and checks it equals what was written.
  std::function<bool(ByteReader&)> readsBack;
};

// The table is built once, on first use, and shared by every run of the test.
const std::vector<PrimitiveCase>& Cases() {
  static const std::vector<PrimitiveCase> cases = {
      {"int32 1", [](ByteWriter& w) { w.WriteInt32(1); }, {1, 0, 0, 0},
       [](ByteReader& r) { int32_t v = 0; return r.ReadInt32(v) && v == 1; }},
      {"int32 -2", [](ByteWriter& w) { w.WriteInt32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF},
       [](ByteReader& r) { int32_t v = 0; return r.ReadInt32(v) && v == -2; }},
      {"int32 0x12345678", [](ByteWriter& w) { w.WriteInt32(0x12345678); }, {0x78, 0x56, 0x34, 0x12},
       [](ByteReader& r) { int32_t v = 0; return r.ReadInt32(v) && v == 0x12345678; }},
      {"int16 -300", [](ByteWriter& w) { w.WriteInt16(-300); }, {0xD4, 0xFE},
       [](ByteReader& r) { int16_t v = 0; return r.ReadInt16(v) && v == -300; }},
      {"byte 0xAB", [](ByteWriter& w) { w.WriteByte(0xAB); }, {0xAB},
       [](ByteReader& r) { uint8_t v = 0; return r.ReadByte(v) && v == 0xAB; }},
      {"float 1.0", [](ByteWriter& w) { w.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F},
       [](ByteReader& r) { float v = 0; return r.ReadFloat(v) && v == 1.0f; }},
      {"float -2.5", [](ByteWriter& w) { w.WriteFloat(-2.5f); }, {0x00, 0x00, 0x20, 0xC0},
       [](ByteReader& r) { float v = 0; return r.ReadFloat(v) && v == -2.5f; }},
      {"text AB", [](ByteWriter& w) { w.WriteText(u"AB"); }, {2, 0, 0, 0, 0x41, 0, 0x42, 0},
       [](ByteReader& r) { std::u16string v; return r.ReadText(v) && v == u"AB"; }},
      {"empty text", [](ByteWriter& w) { w.WriteText(u""); }, {0, 0, 0, 0},
       [](ByteReader& r) { std::u16string v = u"x"; return r.ReadText(v) && v.empty(); }},
      {"text beyond ASCII", [](ByteWriter& w) { w.WriteText(u"\u00e9\U0001F600"); },
       {3, 0, 0, 0, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE},
       [](ByteReader& r) { std::u16string v; return r.ReadText(v) && v == u"\u00e9\U0001F600"; }},
  };
  return cases;
}

TEST(ByteCodecTest, PrimitivesMatchKnownBytesBothWays) {
  for (const PrimitiveCase& c : Cases()) {
    ByteWriter writer;
    c.write(writer);
    EXPECT_EQ(writer.Bytes(), c.expected) << c.what;

    // Reading from `c.expected` rather than from the writer's output checks the reader on its own
    // even when the writer is wrong.
    ByteReader reader(c.expected);
    EXPECT_TRUE(c.readsBack(reader)) << c.what;
    // Each read must consume exactly the bytes its write produced.
    EXPECT_EQ(reader.Remaining(), 0u) << c.what;
  }
}

TEST(ByteCodecTest, ReadsPastTheEndLeaveDestinationAndPositionUnchanged) {
  const ByteList three = {1, 2, 3};
  ByteReader reader(three);
  int32_t i32 = 77;
  float f = 7.5f;
  // Both four-byte reads need more than the three bytes available, so both fail without touching
  // the value or moving the position.
  EXPECT_FALSE(reader.ReadInt32(i32));
  EXPECT_FALSE(reader.ReadFloat(f));
  EXPECT_EQ(i32, 77);
  EXPECT_EQ(f, 7.5f);
  EXPECT_EQ(reader.Position(), 0u);

  int16_t i16 = 0;
  // Two bytes fit, giving 0x0201 in little-endian. The single byte left then fails a two-byte read
  // but satisfies a byte read.
  ASSERT_TRUE(reader.ReadInt16(i16));
  EXPECT_EQ(i16, 0x0201);
  i16 = 55;
  EXPECT_FALSE(reader.ReadInt16(i16));
  EXPECT_EQ(i16, 55);
  uint8_t b = 0;
  ASSERT_TRUE(reader.ReadByte(b));
  EXPECT_EQ(b, 3);
  b = 9;
  EXPECT_FALSE(reader.ReadByte(b));
  EXPECT_EQ(b, 9);
}

// A count that the remaining bytes cannot hold is refused without
// allocating, and the count itself is not consumed.
TEST(ByteCodecTest, DamagedTextCountsAreRefusedWhole) {
  struct Case {
    const char* what;
    ByteList bytes;
  };
  // Each count asks for more UTF-16 data than follows it. Two units need 4 bytes but only 2 are
  // there, and one unit needs 2 but only 1 is there. FF FF FF FF reads as -1, and FF FF FF 7F is
  // the largest positive int32. The last case cuts the four-byte count itself.
  const Case cases[] = {
      {"count one unit short", {2, 0, 0, 0, 0x41, 0}},
      {"odd byte short", {1, 0, 0, 0, 0x41}},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0}},
      {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0}},
      {"count itself cut", {2, 0, 0}},
  };
  for (const Case& c : cases) {
    ByteReader reader(c.bytes);
    std::u16string text = u"kept";
    EXPECT_FALSE(reader.ReadText(text)) << c.what;
    EXPECT_EQ(text, u"kept") << c.what;
    // Position 0 means even the count bytes were not consumed by the failed read.
    EXPECT_EQ(reader.Position(), 0u) << c.what;
  }
}

}  // namespace
}  // namespace zy
