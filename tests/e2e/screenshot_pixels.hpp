// Reading the client's screenshots in end-to-end tests: a decoded PNG and
// a colour comparison with a tolerance (never an exact golden image).
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace zy::e2e {

using Rgb = std::array<int, 3>;

// The pixels of a PNG, as RGBA bytes in rows top to bottom.
class Screenshot {
 public:
  explicit Screenshot(const std::filesystem::path& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      m_surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Screenshot() { SDL_FreeSurface(m_surface); }
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  bool Valid() const { return m_surface != nullptr; }
  int Width() const { return m_surface->w; }
  int Height() const { return m_surface->h; }
  Rgb At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* m_surface = nullptr;
};

inline ::testing::AssertionResult NearColor(const Rgb& actual, const Rgb& expected,
                                            int tolerance = 3) {
  for (size_t i = 0; i < 3; ++i) {
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      return ::testing::AssertionFailure()
             << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") expected ("
             << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zy::e2e
