// SDL2_image decoding fallback and PNG encoding into memory.
#include "tools/dvb_convert/image_codec.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "render/texture/texture_header.hpp"

namespace zy {
namespace {

// SDL surfaces are released through SDL_FreeSurface, so every surface held by a Surface is freed
// on each early return below.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Refuses a null surface and any image whose RGBA size (4 bytes per pixel) would exceed
// kMaxTextureBytes. The check is done in 64-bit so that width times height cannot overflow. Rows
// are copied one at a time because the converted surface's pitch may be wider than width*4; for
// example, a 3-pixel row holds 12 bytes but may sit in a 16-byte pitch.
std::optional<DecodedImage> FromSurface(SDL_Surface* decoded) {
  if (!decoded || uint64_t(decoded->w) * uint64_t(decoded->h) > kMaxTextureBytes / 4) {
    return std::nullopt;
  }
  Surface rgba(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return std::nullopt;
  DecodedImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  // Alpha is judged from the decoded surface, not from the RGBA copy, because the copy always has
  // an alpha channel. A colour key also counts as transparency.
  image.hasAlpha = SDL_ISPIXELFORMAT_ALPHA(decoded->format->format) || SDL_HasColorKey(decoded);
  const size_t row = size_t(rgba->w) * 4;
  image.rgba.resize(row * size_t(rgba->h));
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image.rgba[size_t(y) * row], pixels + size_t(y) * size_t(rgba->pitch), row);
  }
  return image;
}

// Formats outside the engine's four, picked by SDL2_image from the bytes
// or, for TGA, from the extension.
std::optional<DecodedImage> DecodeOtherFormat(std::span<const uint8_t> bytes, std::string type) {
  // SDL_RWFromConstMem takes an int size, so larger spans are refused before the cast.
  if (bytes.size() > size_t(INT32_MAX)) return std::nullopt;
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!in) return std::nullopt;
  // With freesrc set to 1, IMG_LoadTyped_RW closes `in` itself, whether or not the decode
  // succeeds.
  Surface decoded(IMG_LoadTyped_RW(in, 1, type.c_str()));
  return FromSurface(decoded.get());
}

}  // namespace

// The engine decoder runs first. Only bytes it reports as not an image at all go on to SDL2_image;
// a recognised image that is broken or too large fails here and is not retried.
std::optional<DecodedImage> DecodeAnyImage(std::span<const uint8_t> bytes, const std::string& extension) {
  DecodeResult result = DecodeImage(bytes);
  if (result.status == DecodeStatus::kDecoded) return std::move(result.image);
  if (result.status != DecodeStatus::kNotAnImage) return std::nullopt;
  return DecodeOtherFormat(bytes, extension);
}

std::optional<std::vector<uint8_t>> EncodePng(const DecodedImage& image) {
  // The pixels are copied because SDL_CreateRGBSurfaceWithFormatFrom wants a writable buffer it
  // does not own. `pixels` is declared before `rgba`, so it outlives the surface.
  std::vector<uint8_t> pixels = image.rgba;
  Surface rgba(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image.width, image.height, 32,
                                                  image.width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!rgba) return std::nullopt;
  // Converting to RGB24 drops the alpha channel, so an opaque image is saved as an RGB PNG.
  Surface source(SDL_ConvertSurfaceFormat(
      rgba.get(), image.hasAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
  if (!source) return std::nullopt;
  // Deflate grows data it cannot compress by a small fraction at most.
  std::vector<uint8_t> out(image.rgba.size() + image.rgba.size() / 16 + 65536);
  // SDL_RWFromMem takes an int size, so the buffer handed to it is capped at INT32_MAX.
  SDL_RWops* rw = SDL_RWFromMem(out.data(), int(std::min<size_t>(out.size(), INT32_MAX)));
  if (!rw) return std::nullopt;
  const bool saved = IMG_SavePNG_RW(source.get(), rw, 0) == 0;
  // Writing starts at offset 0, so the stream position after saving is the PNG's length.
  const Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  if (!saved || size <= 0) return std::nullopt;
  out.resize(size_t(size));
  return out;
}

// Only PNG and JPEG give an extension; any other format the header reader recognises still gives
// nullopt and is re-encoded by the caller.
std::optional<std::string> KeptImageExtension(std::span<const uint8_t> bytes) {
  const std::optional<ImageHeader> header = ReadImageHeader(bytes);
  if (!header) return std::nullopt;
  if (header->format == ImageFormat::kPng) return ".png";
  if (header->format == ImageFormat::kJpeg) return ".jpg";
  return std::nullopt;
}

}  // namespace zy
