// Image headers read without decoding: each format's size fields, found
// where its decoder finds them, and bytes that name no size.
#include "render/texture/texture_header.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "texture_test_images.hpp"

namespace zy {
namespace {

using testing::SolidImage;

// Wraps the string's bytes in the byte span ReadImageHeader takes; an empty optional means no
// format and size could be read.
std::optional<ImageHeader> Read(const std::string& bytes) {
  return ReadImageHeader({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// Each int becomes one byte, so zero bytes and values above 127 can be listed directly.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

// A JPEG that starts with an APP0 segment and a fill byte before its
// progressive frame header (SOF2) of 300 x 20.
std::string JpegWithSegmentsBeforeTheFrame() {
  // The APP0 length 0x0006 counts its own two bytes and the four letters. After the SOF2 length
  // 0x0011 and precision 8 come the height 0x0014, which is 20, and then the width 0x012C, which
  // is 300.
  return Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC2, 0x00,
                0x11, 0x08, 0x00, 0x14, 0x01, 0x2C, 0x03});
}

struct HeaderCase {
  const char* label;
  std::string bytes;
  ImageFormat format;
  uint32_t width;
  uint32_t height;
};

TEST(TextureHeaderTest, SizesOfTheFourFormats) {
  const auto image = SolidImage(7, 5, {1, 2, 3, 255});
  const auto alpha = SolidImage(7, 5, {1, 2, 3, 4}, true);
  // The core BMP header (12 bytes) keeps 16-bit sizes.
  const std::string core_bmp = Bytes({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0,
                                      0x34, 0x12, 0x21, 0x00, 1, 0, 24, 0});
  // A BMP stored top down has a negative height.
  const std::string top_down_bmp = Bytes({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0,
                                          0, 0, 9, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF});
  // The header size 12 in core_bmp selects the core layout, so its 16-bit little-endian fields
  // give width 0x1234 and height 0x21. The 40-byte header in top_down_bmp holds a 32-bit height
  // 0xFFFFFFFD, which is -3 and must read as 3.
  const HeaderCase cases[] = {
      {"png", testing::PngBytes(image), ImageFormat::kPng, 7, 5},
      {"png with alpha", testing::PngBytes(alpha), ImageFormat::kPng, 7, 5},
      {"jpeg", testing::JpegBytes(image), ImageFormat::kJpeg, 7, 5},
      {"jpeg, segments first", JpegWithSegmentsBeforeTheFrame(), ImageFormat::kJpeg, 300, 20},
      {"bmp", testing::BmpBytes(image), ImageFormat::kBmp, 7, 5},
      {"bmp core header", core_bmp, ImageFormat::kBmp, 0x1234, 0x21},
      {"bmp top down", top_down_bmp, ImageFormat::kBmp, 9, 3},
      {"tiff little endian", testing::TiffBytes(image), ImageFormat::kTiff, 7, 5},
      {"tiff big endian", testing::TiffBytes(alpha, true), ImageFormat::kTiff, 7, 5},
      {"tiff short sizes", testing::TiffBytes(image, true, true), ImageFormat::kTiff, 7, 5},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto header = Read(c.bytes);
    // ASSERT returns from the whole test, so one unreadable header skips the cases after it;
    // SCOPED_TRACE names the case that failed.
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->format, c.format);
    EXPECT_EQ(header->width, c.width);
    EXPECT_EQ(header->height, c.height);
  }
}

TEST(TextureHeaderTest, BytesWithoutAReadableSizeGiveNothing) {
  const std::string png = testing::PngBytes(SolidImage(2, 2, {0, 0, 0, 255}));
  const std::string tiff = testing::TiffBytes(SolidImage(2, 2, {0, 0, 0, 255}));
  // A PNG keeps its width at bytes 16 to 19 and its height at 20 to 23, so 20 bytes give a width
  // but no height. The JPEG cases are a scan with no frame, an APP0 that claims 0x4000 bytes with
  // only 2 present, and a byte other than 0xFF where the next marker belongs. The TIFF cases cut
  // the directory off after 12 bytes or point it at offset 2, inside the 8-byte header.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>"},
      {"gif", "GIF89a\x02\x00\x02\x00"},
      {"png cut in its header", png.substr(0, 20)},
      {"jpeg scan before any frame", Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9})},
      {"jpeg segment running past the end", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 1, 2})},
      {"jpeg garbage between segments", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x12, 0x34})},
      {"bmp cut short", "BM\x10\x00"},
      {"tiff directory past the end", tiff.substr(0, 12)},
      {"tiff directory inside the header",
       Bytes({'I', 'I', 42, 0, 2, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const auto& [label, bytes] : cases) {
    EXPECT_FALSE(Read(bytes).has_value()) << label;
  }
}

struct TiffEntry {
  uint32_t tag, type, count, value;
};

// Builds a little-endian TIFF whose only directory starts at offset 8, right after the header, and
// ends with a next-directory offset of 0; TiffWriter starts its bytes with "II".
std::string TiffDirectory(std::initializer_list<TiffEntry> entries) {
  testing::detail::TiffWriter w{false, "II"};
  w.U16(42);
  w.U32(8);
  w.U16(uint32_t(entries.size()));
  for (const TiffEntry& e : entries) w.Entry(e.tag, e.type, e.count, e.value);
  w.U32(0);
  return w.bytes;
}

// A decoder may take the first of two width entries; the cap must see the
// larger, whichever comes first.
TEST(TextureHeaderTest, ATiffSizeGivenTwiceCountsAtItsLargest) {
  // Tag 256 is the width and 257 the height. The first directory gives the large width 0x04000001
  // before a width of 4; the second gives 4 first and the SHORT 0x4001 last.
  for (const auto& bytes : {TiffDirectory({{256, 4, 1, 0x04000001}, {256, 4, 1, 4}, {257, 3, 1, 4}}),
                            TiffDirectory({{256, 4, 1, 4}, {257, 3, 1, 4}, {256, 3, 1, 0x4001}})}) {
    const auto header = Read(bytes);
    ASSERT_TRUE(header.has_value());
    EXPECT_GT(header->width, 4u);
    EXPECT_EQ(header->height, 4u);
  }
}

TEST(TextureHeaderTest, ATiffSizeInAnyOtherFormIsRefused) {
  EXPECT_FALSE(Read(TiffDirectory({{256, 9, 1, 4}, {257, 3, 1, 4}})).has_value());  // SLONG
  EXPECT_FALSE(Read(TiffDirectory({{256, 4, 1, 4}, {257, 4, 2, 4}})).has_value());  // two values
  // A second width of type BYTE (1) is refused even though a valid LONG width comes before it.
  EXPECT_FALSE(Read(TiffDirectory({{256, 4, 1, 4}, {256, 1, 1, 4}, {257, 4, 1, 4}})).has_value());
}

}  // namespace
}  // namespace zy
