// Every message layout against bytes written from the format's tables.
#include <gtest/gtest.h>

#include "net/wire_format.hpp"
#include "net/wire_fixture.hpp"

namespace zy {
namespace {

using testing::WireFixture;

TEST(WireFormat, LoginRequestCarriesNameAndPasswordIn24UnitFields) {
  // 8 header bytes, then two fields of 24 UTF-16 units each: "ann" is 3 units plus 21 zero units,
  // "secret" 6 plus 18, for 8 + 48 + 48 = 104 bytes.
  const auto expected = WireFixture()
                            .Header(7, 101, 0)
                            .Units(u"ann")
                            .Zeros(2 * 21)
                            .Units(u"secret")
                            .Zeros(2 * 18)
                            .bytes;
  EXPECT_EQ(BuildLoginRequest(7, u"ann", u"secret"), expected);
  EXPECT_EQ(expected.size(), 104u);
}

TEST(WireFormat, LoginFieldsAreCutTo24UnitsWithoutTerminator) {
  const std::u16string thirty = u"abcdefghijklmnopqrstuvwxyz0123";
  // The 30-unit name is cut to its first 24 units with no room left for a terminator; the empty
  // password is 48 zero bytes.
  const auto bytes = BuildLoginRequest(0, thirty, u"");
  const auto expected = WireFixture()
                            .Header(0, 101, 0)
                            .Units(thirty.substr(0, 24))
                            .Zeros(48)
                            .bytes;
  EXPECT_EQ(bytes, expected);
}

TEST(WireFormat, EmptyLoginHasZeroFields) {
  // 96 zero bytes are the two 24-unit fields at 2 bytes a unit.
  EXPECT_EQ(BuildLoginRequest(0, u"", u""), WireFixture().Header(0, 101, 0).Zeros(96).bytes);
}

TEST(WireFormat, ClientScriptHasNoTerminatorServerScriptHasOne) {
  // Header, 16-bit unit count 4, the bytes 2 and 0, then the text: 12 + 8 bytes; the server form
  // adds a zero unit, giving 14 + 8.
  EXPECT_EQ(BuildClientScript(9, u"Hi()"),
            WireFixture().Header(9, 103, 0).U16(4).U8(2).U8(0).Units(u"Hi()").bytes);
  EXPECT_EQ(BuildServerScript(u"Hi()"), testing::ServerScript(u"Hi()"));
  EXPECT_EQ(BuildServerScript(u"Hi()").size(), 14u + 2 * 4);
}

TEST(WireFormat, ScriptOfMoreThan65535UnitsIsRefused) {
  // The unit count is a 16-bit field, so 65536 units cannot be encoded and give an empty result;
  // 65535 gives 12 + 131070 bytes.
  EXPECT_TRUE(BuildClientScript(1, std::u16string(65536, u'x')).empty());
  EXPECT_EQ(BuildClientScript(1, std::u16string(65535, u'x')).size(), 12u + 2 * 65535);
}

TEST(WireFormat, ServerMessages) {
  EXPECT_EQ(BuildLoginReply(0xA1B2C3D4, 1, 1500, 2048), testing::LoginReply(0xA1B2C3D4, 1, 1500, 2048));
  EXPECT_EQ(BuildBinaryBlock(5, "pos", {{1, 2, 3}}), testing::BinaryBlock(5, "pos", {1, 2, 3}));
  // The name field is 12 bytes; the builder keeps 11 characters, "abcdefghijk", and the twelfth
  // byte stays zero.
  EXPECT_EQ(BuildBinaryBlock(5, "abcdefghijklmnop", {}), testing::BinaryBlock(5, "abcdefghijk", {}));
}

TEST(WireFormat, AckAndKeepAlive) {
  // uid little-endian (4, 3, 2, 1), type 104 as (104, 0), sequence 0, a zero byte, then 250 and
  // three zero bytes: 12 in all.
  EXPECT_EQ(BuildAck(0x01020304, 250), (std::vector<uint8_t>{4, 3, 2, 1, 104, 0, 0, 0, 250, 0, 0, 0}));
  EXPECT_EQ(BuildKeepAlive(0x01020304), (std::vector<uint8_t>{4, 3, 2, 1, 106, 0, 0, 0}));
}

TEST(WireFormat, HeaderReadsLittleEndianAndNeedsEightBytes) {
  const auto header = ReadHeader(WireFixture().Header(0x11223344, 103, 77).bytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->uid, 0x11223344u);
  EXPECT_EQ(header->type, 103);
  EXPECT_EQ(header->sequence, 77);
  // Seven bytes is one short of the 8-byte header, so nothing is read.
  EXPECT_FALSE(ReadHeader(std::vector<uint8_t>(7, 0)));
}

}  // namespace
}  // namespace zy
