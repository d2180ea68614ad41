// Texture images on their way into the texture folder: decoding whatever
// the model points at (the engine's own formats, and TGA or GIF through
// SDL2_image's other decoders) and encoding PNG for the ones the engine
// cannot read as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/texture/texture_image.hpp"

namespace zy {

// `extension` (without the dot, e.g. "tga") helps formats that have no
// signature. nullopt when the bytes do not decode or pass the engine's
// texture size cap.
std::optional<DecodedImage> DecodeAnyImage(std::span<const uint8_t> bytes, const std::string& extension);

// PNG bytes: RGBA when the image has alpha, else RGB; nullopt on failure.
std::optional<std::vector<uint8_t>> EncodePng(const DecodedImage& image);

// ".png" or ".jpg" for PNG and JPEG bytes, which the engine reads and which
// are kept as they are; nullopt for any other format.
std::optional<std::string> KeptImageExtension(std::span<const uint8_t> bytes);

}  // namespace zy
