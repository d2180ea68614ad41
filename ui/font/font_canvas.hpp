// FontCanvas: an RGB image that glyphs are drawn on while a font is made
// (the colour image and the alpha image of its atlas), rows top down.
#pragma once

#include <cstdint>
#include <vector>

namespace zy {

struct Rgb8 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

class FontCanvas {
 public:
  FontCanvas(int width, int height, Rgb8 fill)
      : m_width(width), m_height(height), m_rgb(size_t(width) * size_t(height) * 3) {
    for (size_t i = 0; i < m_rgb.size(); i += 3) {
      m_rgb[i] = fill.r;
      m_rgb[i + 1] = fill.g;
      m_rgb[i + 2] = fill.b;
    }
  }
  virtual ~FontCanvas() = default;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  // Mixes `colour` into the pixel by `coverage` (0..255); outside: nothing.
  void Blend(int x, int y, Rgb8 colour, uint8_t coverage) {
    if (!Inside(x, y) || coverage == 0) return;
    uint8_t* p = &m_rgb[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
    const unsigned a = coverage;
    p[0] = uint8_t((colour.r * a + p[0] * (255 - a) + 127) / 255);
    p[1] = uint8_t((colour.g * a + p[1] * (255 - a) + 127) / 255);
    p[2] = uint8_t((colour.b * a + p[2] * (255 - a) + 127) / 255);
  }
  void Set(int x, int y, Rgb8 colour) {
    if (!Inside(x, y)) return;
    uint8_t* p = &m_rgb[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
  }
  Rgb8 At(int x, int y) const {
    const uint8_t* p = &m_rgb[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
  }
  const std::vector<uint8_t>& Bytes() const { return m_rgb; }

 private:
  int m_width;
  int m_height;
  std::vector<uint8_t> m_rgb;
};

}  // namespace zy
