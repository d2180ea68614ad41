// Halving oversized texture pixels.
#include "render/texture/texture_downscale.hpp"

#include <gtest/gtest.h>

namespace zy {
namespace {

TEST(TextureDownscale, SizesAfterFitting) {
  struct Case {
    int width, height, max, want_width, want_height;
  };
  // Both sides halve together until neither exceeds max, odd sizes round down and no side goes
  // below 1: 128x32 halves once to 64x16, 512x2 halves three times to 64x1, 65x65 becomes 32x32
  // and 3x1 becomes 1x1. A max of 0 leaves the size alone.
  const Case cases[] = {
      {64, 64, 0, 64, 64},  {64, 64, 64, 64, 64}, {128, 32, 64, 64, 16},
      {512, 2, 64, 64, 1},  {65, 65, 64, 32, 32}, {3, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // Every byte is 7, so any mean of sources stays 7; the last check shows that pixels were
    // averaged, not zeroed.
    std::vector<uint8_t> pixels(size_t(c.width) * c.height * 3, 7);
    int w = c.width, h = c.height;
    FitToMaxTextureSize(pixels, w, h, 3, c.max);
    EXPECT_EQ(w, c.want_width) << c.width << "x" << c.height << " max " << c.max;
    EXPECT_EQ(h, c.want_height) << c.width << "x" << c.height << " max " << c.max;
    EXPECT_EQ(pixels.size(), size_t(w) * h * 3);
    EXPECT_EQ(pixels.front(), 7);
  }
}

TEST(TextureDownscale, EachOutputPixelAveragesItsFourSources) {
  // 2 x 2 RGBA: one channel varies, the result is the rounded mean.
  std::vector<uint8_t> pixels = {0, 0, 0, 255, 10, 0, 0, 255, 20, 0, 0, 255, 31, 0, 0, 255};
  int w = 2, h = 2;
  FitToMaxTextureSize(pixels, w, h, 4, 1);
  ASSERT_EQ(pixels.size(), 4u);
  EXPECT_EQ(pixels[0], 15);  // (0 + 10 + 20 + 31 + 2) / 4
  EXPECT_EQ(pixels[3], 255);
}

}  // namespace
}  // namespace zy
