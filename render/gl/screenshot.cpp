// Back-buffer read-back and PNG writing through SDL2_image.
#include "render/gl/screenshot.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstring>

#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// GL rows run bottom to top; image rows top to bottom.
std::vector<uint8_t> ReadRowsTopDown(GlApi& gl, int width, int height) {
  // Three bytes per pixel; pack alignment 1 keeps each row exactly this long, where the default 4
  // would pad a 5-pixel row from 15 to 16 bytes.
  const size_t row = size_t(width) * 3;
  std::vector<uint8_t> bottom_up(row * size_t(height));
  gl.ReadBuffer(GL_BACK);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<uint8_t> top_down(bottom_up.size());
  for (int y = 0; y < height; ++y) {
    // Image row y takes GL row height-1-y: with height 3, rows 0, 1, 2 take 2, 1, 0.
    std::memcpy(&top_down[size_t(y) * row], &bottom_up[size_t(height - 1 - y) * row], row);
  }
  return top_down;
}

bool SavePng(std::vector<uint8_t>& pixels, int width, int height, const std::string& path) {
  // The surface wraps `pixels` without copying, with pitch width*3 matching the packed rows, and
  // is freed while the vector still lives.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 24,
                                                            width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface) return false;
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace

void ScreenshotQueue::CaptureAll(GlApi& gl, int width, int height) {
  if (m_pending.empty()) return;
  std::vector<uint8_t> pixels;
  // With a zero or negative size nothing is read, so every pending path is logged as not written.
  if (width > 0 && height > 0) pixels = ReadRowsTopDown(gl, width, height);
  for (const std::string& path : m_pending) {
    if (pixels.empty() || !SavePng(pixels, width, height, path)) {
      LogLinePair(u"SaveScreenshot cannot write", Utf8ToUtf16(path));
    }
  }
  // Cleared whether or not the writes succeeded, so a failed request is not tried again.
  m_pending.clear();
}

}  // namespace zy
