// The format and pixel size of an encoded image, read from its first bytes
// without decoding it, so that an image too large to hold can be refused
// before a decoder allocates for it. Only the formats the texture loader
// decodes are recognised: PNG, JPEG, BMP and TIFF.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zy {

enum class ImageFormat { kPng, kJpeg, kBmp, kTiff };

struct ImageHeader {
  ImageFormat format;
  uint32_t width = 0;
  uint32_t height = 0;
  // TIFF only: the directory declares extra (alpha) samples. Its decoder
  // always gives RGBA, so the surface cannot tell.
  bool tiffAlpha = false;
};

// nullopt when the bytes are none of the four formats, or their header is
// cut short or names no size. A returned size may still be 0.
std::optional<ImageHeader> ReadImageHeader(std::span<const uint8_t> bytes);

}  // namespace zy
