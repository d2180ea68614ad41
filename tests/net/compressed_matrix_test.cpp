// The 20-byte compressed matrix: known bytes, expansion, and what happens
// to vectors outside the unit range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "net/compressed_matrix.hpp"
#include "net/wire_fixture.hpp"

namespace zy {
namespace {

// Compares all 16 elements one at a time, so a failure names the element index. A tolerance of 0
// demands exact equality.
void ExpectMatrixNear(const DynMatrix& actual, const DynMatrix& expected, float tolerance) {
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// Lays out three floats as 12 bytes in host byte order. This is how the translation tests expect
// bytes 8 to 19 of the compressed form to look.
std::vector<uint8_t> Floats(float x, float y, float z) {
  std::vector<uint8_t> bytes(12);
  std::memcpy(bytes.data(), &x, 4);
  std::memcpy(bytes.data() + 4, &y, 4);
  std::memcpy(bytes.data() + 8, &z, 4);
  return bytes;
}

TEST(CompressedMatrix, IdentityIsForwardMinusZAndUpPlusY) {
  const CompressedMatrix bytes = CompressMatrix(kIdentityMatrix);
  // Byte 2 is 0x81, which is -127 as a signed byte: forward is (0, 0, -127). Byte 4 is 0x7F, which
  // is +127: up is (0, 127, 0). The twelve translation bytes are all zero.
  const std::vector<uint8_t> expected = {0x00, 0x00, 0x81, 0x00, 0x7F, 0x00, 0, 0, 0, 0,
                                         0,    0,    0,    0,    0,    0,    0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
  // Expansion must give the identity exactly, so a component of ±127 has to come back as exactly
  // ±1.
  ExpectMatrixNear(ExpandCompressedMatrix(expected.data()), kIdentityMatrix, 0.0f);
}

TEST(CompressedMatrix, TranslationFloatsAtEightTwelveSixteen) {
  DynMatrix m = kIdentityMatrix;
  m[12] = 1.5f;
  m[13] = -2.0f;
  m[14] = 100.25f;
  const CompressedMatrix bytes = CompressMatrix(m);
  // The translation m[12..14] is stored as raw floats, so the round trip below is exact at a
  // tolerance of 0.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.end()), Floats(1.5f, -2.0f, 100.25f));
  ExpectMatrixNear(ExpandCompressedMatrix(bytes.data()), m, 0.0f);
}

TEST(CompressedMatrix, QuarterTurnAboutYSurvivesWithinByteResolution) {
  // Row-vector rotation of 90 degrees about y: x goes to -z.
  const DynMatrix m = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 3, 4, 5, 1};
  const CompressedMatrix bytes = CompressMatrix(m);
  EXPECT_EQ(int8_t(bytes[0]), -127);  // forward = -(row 2) = (-1, 0, 0)
  EXPECT_EQ(int8_t(bytes[4]), 127);
  // Only two direction vectors and the translation are stored in the 20 bytes, so the remaining
  // rows are rebuilt by the expansion. The 1e-6 tolerance allows for float rounding in that
  // rebuild.
  ExpectMatrixNear(ExpandCompressedMatrix(bytes.data()), m, 1e-6f);
}

TEST(CompressedMatrix, ExpansionNormalisesTheByteVectors) {
  // Forward z is -64 and up y is 50. Neither is ±127, yet the result is the identity, so each byte
  // vector is scaled to unit length before it is used. Zeros(14) pads the message to 20 bytes.
  auto bytes = testing::WireFixture().U8(0).U8(0).U8(uint8_t(-64)).U8(0).U8(50).U8(0).Zeros(14).bytes;
  ExpectMatrixNear(ExpandCompressedMatrix(bytes.data()), kIdentityMatrix, 1e-6f);
}

TEST(CompressedMatrix, ZeroVectorsExpandToZeroRowsNotNaN) {
  const std::vector<uint8_t> zeros(20, 0);
  const DynMatrix m = ExpandCompressedMatrix(zeros.data());
  for (float v : m) EXPECT_FALSE(std::isnan(v));
  // The up row is all zeros, so m[5] stays 0 rather than becoming NaN. The fixed corner m[15]
  // stays 1.
  EXPECT_EQ(m[5], 0.0f);
  EXPECT_EQ(m[15], 1.0f);
}

TEST(CompressedMatrix, ScaledOrNaNRowsStayInsideTheSignedByte) {
  DynMatrix scaled = kIdentityMatrix;
  scaled[5] = 3.0f;         // up = (0, 3, 0)
  scaled[10] = NAN;         // forward z is NaN
  const CompressedMatrix bytes = CompressMatrix(scaled);
  // An up vector of length 3 saturates at 127 rather than wrapping past the signed byte range.
  EXPECT_EQ(int8_t(bytes[4]), 127);
  // A NaN component is stored as 0.
  EXPECT_EQ(int8_t(bytes[2]), 0);
}

}  // namespace
}  // namespace zy
