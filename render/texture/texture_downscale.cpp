// Box-filter halving of packed 8-bit pixels.
#include "render/texture/texture_downscale.hpp"

#include <algorithm>

namespace zy {
namespace {

// One 2 x 2 box-filter pass into a new buffer. The result then replaces the pixels and sizes in
// place.
void HalveOnce(std::vector<uint8_t>& pixels, int& width, int& height, int channels) {
  const int out_w = std::max(width / 2, 1);
  const int out_h = std::max(height / 2, 1);
  std::vector<uint8_t> out(size_t(out_w) * out_h * channels);
  for (int y = 0; y < out_h; ++y) {
    // On an odd side, or a side of 1, the second row or column clamps onto the last one, so that
    // edge is counted twice instead of read out of range.
    const int y0 = std::min(y * 2, height - 1);
    const int y1 = std::min(y * 2 + 1, height - 1);
    for (int x = 0; x < out_w; ++x) {
      const int x0 = std::min(x * 2, width - 1);
      const int x1 = std::min(x * 2 + 1, width - 1);
      for (int c = 0; c < channels; ++c) {
        auto at = [&](int px, int py) { return int(pixels[(size_t(py) * width + px) * channels + c]); };
        const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
        // Adding 2 rounds the mean of four to nearest: a sum of 5 gives 7 / 4 = 1, and a sum of 6
        // gives 2.
        out[(size_t(y) * out_w + x) * channels + c] = uint8_t((sum + 2) / 4);
      }
    }
  }
  pixels.swap(out);
  width = out_w;
  height = out_h;
}

}  // namespace

void FitToMaxTextureSize(std::vector<uint8_t>& pixels, int& width, int& height, int channels,
                         int max_size) {
  // Every pass halves both sides, even when only one is too big: 3000 x 1000 with a max of 1024
  // becomes 1500 x 500, then 750 x 250.
  if (max_size <= 0) return;
  while (width > max_size || height > max_size) HalveOnce(pixels, width, height, channels);
}

}  // namespace zy
