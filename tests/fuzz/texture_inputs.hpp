// Inputs of the texture fuzz target: the first byte chooses how the image is
// named and loaded (bits below), the rest is the image file. The seeds are
// small images of each format the loader decodes, so short runs start from
// images that get through to the upload.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/texture_test_images.hpp"

namespace zy::fuzz {

enum TextureInputFlags : uint8_t {
  kNormalMap = 1,   // named "NX_..."
  kNoMipmaps = 2,   // named "NM_..."
  kAlphaMap = 4,    // the same bytes also serve as its alpha map
  kCompress = 8,
  kClamp = 16,
  // The top three bits are the requested mip levels.
};

inline void WriteTextureSeed(const std::filesystem::path& folder, const std::string& name,
                             uint8_t flags, const std::string& image) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << static_cast<char>(flags) << image;
}

inline void WriteTextureSeeds(const std::filesystem::path& folder) {
  namespace t = zy::testing;
  const t::TestImage rgb = t::PatternImage(5, 3, false);
  const t::TestImage rgba = t::PatternImage(4, 4, true);
  WriteTextureSeed(folder, "rgb.png", kCompress | 0xA0, t::PngBytes(rgb));
  WriteTextureSeed(folder, "rgba_normal.png", kNormalMap | kAlphaMap | 0x60, t::PngBytes(rgba));
  WriteTextureSeed(folder, "flat.jpg", kNoMipmaps, t::JpegBytes(t::SolidImage(8, 8, {1, 2, 3, 255})));
  WriteTextureSeed(folder, "rgb.bmp", kClamp | 0x20, t::BmpBytes(rgb));
  WriteTextureSeed(folder, "rgba.tif", kAlphaMap | kCompress, t::TiffBytes(rgba, true));
  WriteTextureSeed(folder, "rgb.tif", 0xE0, t::TiffBytes(rgb, false, true));
}

}  // namespace zy::fuzz
