// Packing texture pixels: RGB without any alpha; RGBA with the image's own
// alpha or the alpha map's red channel; red and alpha exchanged for "NX_".
#include "render/texture/texture_pixels.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zy {
namespace {

// A 2 x 1 image; has_alpha says whether the decoder reported alpha, regardless of the alpha bytes
// in rgba.
DecodedImage TwoPixels(bool has_alpha, std::vector<uint8_t> rgba) {
  return DecodedImage{2, 1, has_alpha, std::move(rgba)};
}

// Its alpha bytes are 255 but hasAlpha is false, so packing gives three channels.
const DecodedImage kOpaque = TwoPixels(false, {10, 20, 30, 255, 40, 50, 60, 255});
const DecodedImage kTranslucent = TwoPixels(true, {10, 20, 30, 5, 40, 50, 60, 6});
// Only the map's red byte counts.
const DecodedImage kAlphaMap = TwoPixels(false, {100, 1, 2, 255, 200, 3, 4, 255});

struct PackCase {
  const char* label;
  const DecodedImage* color;
  const DecodedImage* alpha;
  bool swap;
  int channels;
  std::vector<uint8_t> bytes;
};

TEST(TexturePixelsTest, ChannelsAndByteOrder) {
  // Without any alpha the fourth bytes are dropped and the swap has nothing to trade. An alpha
  // map's red bytes, 100 and 200, replace any alpha of the image's own, and the red-alpha swap
  // happens after that, so the map's 100 ends up in red.
  const PackCase cases[] = {
      {"opaque", &kOpaque, nullptr, false, 3, {10, 20, 30, 40, 50, 60}},
      {"opaque normal map stays rgb", &kOpaque, nullptr, true, 3, {10, 20, 30, 40, 50, 60}},
      {"own alpha", &kTranslucent, nullptr, false, 4, {10, 20, 30, 5, 40, 50, 60, 6}},
      {"own alpha, normal map", &kTranslucent, nullptr, true, 4, {5, 20, 30, 10, 6, 50, 60, 40}},
      {"alpha map", &kOpaque, &kAlphaMap, false, 4, {10, 20, 30, 100, 40, 50, 60, 200}},
      {"alpha map over own alpha", &kTranslucent, &kAlphaMap, false, 4,
       {10, 20, 30, 100, 40, 50, 60, 200}},
      {"alpha map, normal map", &kOpaque, &kAlphaMap, true, 4,
       {100, 20, 30, 10, 200, 50, 60, 40}},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.label);
    const TexturePixels packed = CombineTexturePixels(*c.color, c.alpha, c.swap);
    EXPECT_EQ(packed.channels, c.channels);
    EXPECT_EQ(packed.bytes, c.bytes);
  }
}

// The pixel bytes are empty, so the answer rests only on equal width and height.
TEST(TexturePixelsTest, AnAlphaMapFitsOnlyAtTheSameSize) {
  const DecodedImage wide{256, 256, false, {}};
  EXPECT_TRUE(AlphaMapFits(wide, DecodedImage{256, 256, false, {}}));
  EXPECT_FALSE(AlphaMapFits(wide, DecodedImage{256, 128, false, {}}));
  EXPECT_FALSE(AlphaMapFits(wide, DecodedImage{128, 256, false, {}}));
}

}  // namespace
}  // namespace zy
