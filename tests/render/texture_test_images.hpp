// Test fixture: small images in memory and their encoded bytes. PNG, JPEG
// and BMP come from SDL2_image's and SDL's writers; TIFF, which neither
// writes, from a tiny uncompressed-strip writer here. Shared by the texture
// unit tests and the end-to-end texture tests.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zy::testing {

using Rgba8 = std::array<uint8_t, 4>;

struct TestImage {
  int width = 0;
  int height = 0;
  bool alpha = false;           // encoded with an alpha channel
  std::vector<uint8_t> rgba;    // width x height x 4, rows top down

  Rgba8 At(int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

inline TestImage MakeImage(int width, int height, bool alpha,
                           const std::function<Rgba8(int x, int y)>& pixel) {
  TestImage image{width, height, alpha, {}};
  image.rgba.reserve(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgba8 p = pixel(x, y);
      if (!alpha) p[3] = 255;
      image.rgba.insert(image.rgba.end(), p.begin(), p.end());
    }
  }
  return image;
}

inline TestImage SolidImage(int width, int height, Rgba8 color, bool alpha = false) {
  return MakeImage(width, height, alpha, [color](int, int) { return color; });
}

// A pattern where every pixel differs, so a swapped or shifted byte shows.
inline TestImage PatternImage(int width, int height, bool alpha) {
  return MakeImage(width, height, alpha, [](int x, int y) {
    return Rgba8{uint8_t(10 + 20 * x), uint8_t(15 + 30 * y), uint8_t(200 - 7 * (x + y)),
                 uint8_t(40 + 11 * x + 5 * y)};
  });
}

namespace detail {

// The image as an SDL surface that borrows its bytes (RGB24 without alpha).
struct BorrowedSurface {
  explicit BorrowedSurface(const TestImage& image) {
    if (image.alpha) {
      bytes = image.rgba;
      surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), image.width, image.height, 32,
                                                   image.width * 4, SDL_PIXELFORMAT_RGBA32);
      return;
    }
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
      bytes.insert(bytes.end(), image.rgba.begin() + long(i), image.rgba.begin() + long(i) + 3);
    }
    surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), image.width, image.height, 24,
                                                 image.width * 3, SDL_PIXELFORMAT_RGB24);
  }
  ~BorrowedSurface() { SDL_FreeSurface(surface); }
  std::vector<uint8_t> bytes;
  SDL_Surface* surface = nullptr;
};

template <typename Save>
std::string Encode(const TestImage& image, Save save) {
  BorrowedSurface source(image);
  std::string out(size_t(image.width) * size_t(image.height) * 8 + 65536, '\0');
  SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
  const bool saved = source.surface && rw && save(source.surface, rw) == 0;
  out.resize(saved ? size_t(SDL_RWtell(rw)) : 0);
  if (rw) SDL_RWclose(rw);
  return out;
}

struct TiffWriter {
  bool big = false;
  std::string bytes;
  void U16(uint32_t v) {
    const char b[2] = {char(v & 0xFF), char(v >> 8 & 0xFF)};
    bytes += big ? std::string{b[1], b[0]} : std::string{b[0], b[1]};
  }
  void U32(uint32_t v) {
    if (big) {
      U16(v >> 16);
      U16(v & 0xFFFF);
    } else {
      U16(v & 0xFFFF);
      U16(v >> 16);
    }
  }
  // A SHORT entry keeps its value in the first two bytes of the field.
  void Entry(uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
    U16(tag);
    U16(type);
    U32(count);
    if (type == 3 && count == 1) {
      U16(value);
      U16(0);
    } else {
      U32(value);
    }
  }
};

}  // namespace detail

inline std::string PngBytes(const TestImage& image) {
  return detail::Encode(image, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

inline std::string JpegBytes(const TestImage& image, int quality = 95) {
  return detail::Encode(image, [quality](SDL_Surface* s, SDL_RWops* rw) {
    return IMG_SaveJPG_RW(s, rw, 0, quality);
  });
}

inline std::string BmpBytes(const TestImage& image) {
  return detail::Encode(image, [](SDL_Surface* s, SDL_RWops* rw) { return SDL_SaveBMP_RW(s, rw, 0); });
}

// One uncompressed strip, RGB or RGBA (associated alpha). `claim_width`
// and `claim_height`, when not 0, replace the sizes written in the header
// (the strip stays the image's).
inline std::string TiffBytes(const TestImage& image, bool big_endian = false,
                             bool short_sizes = false, uint32_t claim_width = 0,
                             uint32_t claim_height = 0) {
  const uint32_t samples = image.alpha ? 4 : 3;
  const uint32_t entries = image.alpha ? 11 : 10;
  const uint32_t bits_at = 8 + 2 + entries * 12 + 4;
  const uint32_t strip_at = bits_at + samples * 2;
  const uint32_t strip_size = uint32_t(image.width * image.height) * samples;
  detail::TiffWriter w{big_endian, big_endian ? "MM" : "II"};
  w.U16(42);
  w.U32(8);
  w.U16(entries);
  const uint32_t size_type = short_sizes ? 3 : 4;
  w.Entry(256, size_type, 1, claim_width ? claim_width : uint32_t(image.width));
  w.Entry(257, size_type, 1, claim_height ? claim_height : uint32_t(image.height));
  w.Entry(258, 3, samples, bits_at);
  w.Entry(259, 3, 1, 1);  // no compression
  w.Entry(262, 3, 1, 2);  // RGB
  w.Entry(273, 4, 1, strip_at);
  w.Entry(277, 3, 1, samples);
  w.Entry(278, 4, 1, uint32_t(image.height));
  w.Entry(279, 4, 1, strip_size);
  w.Entry(284, 3, 1, 1);  // chunky
  // Associated alpha: the decoder would premultiply unassociated alpha.
  if (image.alpha) w.Entry(338, 3, 1, 1);
  w.U32(0);
  for (uint32_t i = 0; i < samples; ++i) w.U16(8);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    for (uint32_t c = 0; c < samples; ++c) w.bytes += char(image.rgba[i + c]);
  }
  return w.bytes;
}

}  // namespace zy::testing
