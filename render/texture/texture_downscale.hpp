// Halving texture pixels (2 x 2 box filter) until both sides fit the
// driver's maximum texture size, so an oversized image still loads as a
// smaller texture instead of failing its upload.
#pragma once

#include <cstdint>
#include <vector>

namespace zy {

// Halves `pixels` (channels bytes per pixel, tightly packed) in place until
// width and height are at most max_size; a max_size of 0 or below means no
// limit is known. Odd sides round down (never below 1).
void FitToMaxTextureSize(std::vector<uint8_t>& pixels, int& width, int& height, int channels,
                         int max_size);

}  // namespace zy
