// Decoding through SDL2_image: the four formats give their pixels in RGBA
// order, alpha is reported only when the file has it, other formats are
// never decoded, and images over the size cap are refused from their header.
#include "render/texture/texture_image.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "texture_test_images.hpp"

namespace zy {
namespace {

using testing::PatternImage;
using testing::SolidImage;
using testing::TestImage;

DecodeResult Decode(const std::string& bytes, uint64_t max_bytes = kMaxTextureBytes) {
  return DecodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, max_bytes);
}

::testing::AssertionResult SamePixels(const DecodedImage& decoded, const TestImage& expected,
                                      int tolerance) {
  if (decoded.width != expected.width || decoded.height != expected.height) {
    return ::testing::AssertionFailure() << "size " << decoded.width << "x" << decoded.height;
  }
  for (size_t i = 0; i < expected.rgba.size(); ++i) {
    if (std::abs(int(decoded.rgba[i]) - int(expected.rgba[i])) > tolerance) {
      return ::testing::AssertionFailure() << "byte " << i << " is " << int(decoded.rgba[i])
                                           << ", expected " << int(expected.rgba[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

struct FormatCase {
  const char* label;
  std::string bytes;
  const TestImage* expected;
  bool hasAlpha;
  int tolerance;
};

TEST(TextureImageTest, EachFormatDecodesToItsPixels) {
  const TestImage rgb = PatternImage(5, 3, false);
  const TestImage rgba = PatternImage(5, 3, true);
  const TestImage flat = SolidImage(16, 16, {200, 40, 90, 255});  // JPEG keeps flat colour
  const FormatCase cases[] = {
      {"png rgb", testing::PngBytes(rgb), &rgb, false, 0},
      {"png rgba", testing::PngBytes(rgba), &rgba, true, 0},
      {"bmp", testing::BmpBytes(rgb), &rgb, false, 0},
      {"tiff rgb", testing::TiffBytes(rgb), &rgb, false, 0},
      {"tiff rgba big endian", testing::TiffBytes(rgba, true), &rgba, true, 0},
      {"jpeg", testing::JpegBytes(flat), &flat, false, 4},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.label);
    const DecodeResult result = Decode(c.bytes);
    ASSERT_EQ(result.status, DecodeStatus::kDecoded);
    EXPECT_EQ(result.image.hasAlpha, c.hasAlpha);
    EXPECT_TRUE(SamePixels(result.image, *c.expected, c.tolerance));
  }
}

// SDL2_image also decodes SVG, XCF, GIF and more; texture data never
// reaches those decoders.
TEST(TextureImageTest, OnlyTheFourFormatsAreDecoded) {
  const std::string others[] = {
      "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>",
      "GIF89a\x01\x00\x01\x00\x00\x00\x00;",
      "P6\n1 1\n255\n\x01\x02\x03",
      "",
  };
  for (const std::string& bytes : others) {
    EXPECT_EQ(Decode(bytes).status, DecodeStatus::kNotAnImage) << bytes;
  }
}

TEST(TextureImageTest, DamagedDataAfterAGoodHeaderIsAFailedDecode) {
  const std::string png = testing::PngBytes(PatternImage(8, 8, false));
  EXPECT_EQ(Decode(png.substr(0, 40)).status, DecodeStatus::kDamaged);
  std::string tiff = testing::TiffBytes(PatternImage(8, 8, false));
  EXPECT_EQ(Decode(tiff.substr(0, tiff.size() - 100)).status, DecodeStatus::kDamaged);
}

// 8193 x 8192 x 4 bytes is one row over the cap: refused from the header,
// before a decoder could allocate for it.
TEST(TextureImageTest, ImagesOverTheCapAreRefusedFromTheirHeader) {
  const TestImage small = SolidImage(2, 2, {1, 2, 3, 255});
  std::string png = testing::PngBytes(small);
  png[16] = 0, png[17] = 0, png[18] = 0x20, png[19] = 0x01;  // width 8193
  png[20] = 0, png[21] = 0, png[22] = 0x20, png[23] = 0x00;  // height 8192
  std::string bmp = testing::BmpBytes(small);
  bmp[18] = 0x01, bmp[19] = 0x20, bmp[20] = 0, bmp[21] = 0;  // width 8193
  bmp[22] = 0x00, bmp[23] = 0x20, bmp[24] = 0, bmp[25] = 0;  // height 8192
  std::string jpeg = testing::JpegBytes(small);
  const size_t frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  jpeg[frame + 5] = char(0xFF), jpeg[frame + 6] = char(0xFF);  // height 65535
  jpeg[frame + 7] = char(0xFF), jpeg[frame + 8] = char(0xFF);  // width 65535
  const std::string tiff = testing::TiffBytes(small, false, false, 8193, 8192);
  // 2^31 x 2^31 x 4 wraps a 64-bit product to 0.
  const std::string wrapping = testing::TiffBytes(small, false, false, 0x80000000, 0x80000000);
  for (const std::string& bytes : {png, bmp, jpeg, tiff, wrapping}) {
    EXPECT_EQ(Decode(bytes).status, DecodeStatus::kTooLarge);
  }
}

TEST(TextureImageTest, ALowerCapRefusesARealImage) {
  const std::string png = testing::PngBytes(PatternImage(8, 8, false));
  EXPECT_EQ(Decode(png, 8 * 8 * 4).status, DecodeStatus::kDecoded);
  EXPECT_EQ(Decode(png, 8 * 8 * 4 - 1).status, DecodeStatus::kTooLarge);
}

TEST(TextureImageTest, AHeaderWithoutPixelsIsDamaged) {
  std::string png = testing::PngBytes(PatternImage(8, 8, false));
  png[16] = png[17] = png[18] = png[19] = 0;  // width 0
  EXPECT_EQ(Decode(png).status, DecodeStatus::kDamaged);
}

}  // namespace
}  // namespace zy
