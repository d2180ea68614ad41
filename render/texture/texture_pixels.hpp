// The bytes a texture uploads, made from its decoded colour image and an
// optional alpha map: RGB when there is no alpha at all, else RGBA with the
// alpha from the map's red channel (or the image's own alpha), and red and
// alpha exchanged for normal maps ("NX_").
#pragma once

#include <cstdint>
#include <vector>

#include "render/texture/texture_image.hpp"

namespace zy {

struct TexturePixels {
  int channels = 3;  // 3 RGB or 4 RGBA
  std::vector<uint8_t> bytes;  // channels x width x height
};

// An alpha map pairs with a colour image only at the same size.
bool AlphaMapFits(const DecodedImage& color, const DecodedImage& alpha);

// `alpha` may be null; it must fit the colour image.
TexturePixels CombineTexturePixels(const DecodedImage& color, const DecodedImage* alpha,
                                   bool swap_red_alpha);

}  // namespace zy
