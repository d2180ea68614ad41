// SDL2_image decoding. Each format goes to its own decoder, so bytes that
// another of SDL2_image's decoders would take (SVG, XCF, ...) are never
// handed to it. The decoded surface is converted to RGBA byte order.
#include "render/texture/texture_image.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <mutex>

#include "render/texture/texture_header.hpp"

namespace zy {
namespace {

// Sizes are at most 32 bits each: their product fits, four times it may not.
bool WithinCap(uint64_t width, uint64_t height, uint64_t max_bytes) {
  return width * height <= max_bytes / 4;
}

SDL_Surface* DecodeSurface(ImageFormat format, SDL_RWops* in) {
  switch (format) {
    case ImageFormat::kPng: return IMG_LoadPNG_RW(in);
    case ImageFormat::kJpeg: return IMG_LoadJPG_RW(in);
    case ImageFormat::kBmp: return IMG_LoadBMP_RW(in);
    case ImageFormat::kTiff: return IMG_LoadTIF_RW(in);
  }
  return nullptr;
}

bool PaletteHasAlpha(const SDL_Palette* palette) {
  for (int i = 0; palette && i < palette->ncolors; ++i) {
    if (palette->colors[i].a != 255) return true;
  }
  return false;
}

bool SurfaceHasAlpha(SDL_Surface* surface) {
  return SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || SDL_HasColorKey(surface) ||
         PaletteHasAlpha(surface->format->palette);
}

// Rows of the converted surface may be padded; the copy is tightly packed.
DecodedImage ToRgba(SDL_Surface* surface, const ImageHeader& header) {
  DecodedImage image;
  image.width = surface->w;
  image.height = surface->h;
  image.hasAlpha =
      header.format == ImageFormat::kTiff ? header.tiffAlpha : SurfaceHasAlpha(surface);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return {};
  const size_t row = size_t(rgba->w) * 4;
  image.rgba.resize(row * size_t(rgba->h));
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image.rgba[size_t(y) * row], pixels + size_t(y) * size_t(rgba->pitch), row);
  }
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace

void InitImageCodecs() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_TIF); });
}

DecodeResult DecodeImage(std::span<const uint8_t> bytes, uint64_t max_bytes) {
  const std::optional<ImageHeader> header = ReadImageHeader(bytes);
  if (!header) return {DecodeStatus::kNotAnImage, {}};
  if (header->width == 0 || header->height == 0) return {DecodeStatus::kDamaged, {}};
  if (!WithinCap(header->width, header->height, max_bytes)) return {DecodeStatus::kTooLarge, {}};
  if (bytes.size() > size_t(INT32_MAX)) return {DecodeStatus::kTooLarge, {}};
  InitImageCodecs();
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!in) return {DecodeStatus::kDamaged, {}};
  SDL_Surface* surface = DecodeSurface(header->format, in);
  SDL_RWclose(in);
  if (!surface) return {DecodeStatus::kDamaged, {}};
  DecodeResult result{DecodeStatus::kDamaged, {}};
  if (!WithinCap(uint64_t(surface->w), uint64_t(surface->h), max_bytes)) {
    result.status = DecodeStatus::kTooLarge;
  } else {
    result.image = ToRgba(surface, *header);
    if (!result.image.rgba.empty()) result.status = DecodeStatus::kDecoded;
  }
  SDL_FreeSurface(surface);
  return result;
}

}  // namespace zy
