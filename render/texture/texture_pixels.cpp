// Channel packing of texture pixels.
#include "render/texture/texture_pixels.hpp"

namespace zy {

bool AlphaMapFits(const DecodedImage& color, const DecodedImage& alpha) {
  return color.width == alpha.width && color.height == alpha.height;
}

TexturePixels CombineTexturePixels(const DecodedImage& color, const DecodedImage* alpha,
                                   bool swap_red_alpha) {
  TexturePixels out;
  // The result has four channels when the colour image has alpha or a fitting map is given. A map
  // overrides the image's own alpha.
  out.channels = (color.hasAlpha || alpha) ? 4 : 3;
  const size_t count = size_t(color.width) * size_t(color.height);
  out.bytes.resize(count * size_t(out.channels));
  uint8_t* to = out.bytes.data();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* from = &color.rgba[i * 4];
    // For RGB output the fourth byte of each decoded pixel is dropped.
    if (out.channels == 3) {
      *to++ = from[0];
      *to++ = from[1];
      *to++ = from[2];
      continue;
    }
    // Only the map's red byte is read as its alpha.
    const uint8_t a = alpha ? alpha->rgba[i * 4] : from[3];
    *to++ = swap_red_alpha ? a : from[0];
    *to++ = from[1];
    *to++ = from[2];
    *to++ = swap_red_alpha ? from[0] : a;
  }
  return out;
}

}  // namespace zy
