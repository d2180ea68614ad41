// A glyph painter of solid boxes for the font tests: every character is
// `width` x `height` pixels unless given its own width, and drawing fills
// its box; each draw is recorded.
#pragma once

#include <map>
#include <vector>

#include "ui/font/font_canvas.hpp"
#include "ui/font/glyph_painter.hpp"

namespace zy::testing {

class BoxGlyphPainter : public GlyphPainter {
 public:
  struct DrawCall {
    char16_t c;
    int x;
    int y;
  };

  BoxGlyphPainter(int width, int height) : m_width(width), m_height(height) {}

  void SetWidth(char16_t c, int width) { m_widths[c] = width; }

  GlyphSize Measure(char16_t c) override {
    const auto found = m_widths.find(c);
    return {found == m_widths.end() ? m_width : found->second, m_height};
  }

  void Draw(char16_t c, int x, int y, FontCanvas& canvas, Rgb8 colour) override {
    draws.push_back({c, x, y});
    const GlyphSize size = Measure(c);
    for (int row = 0; row < size.height; ++row)
      for (int col = 0; col < size.width; ++col) canvas.Blend(x + col, y + row, colour, 255);
  }

  std::vector<DrawCall> draws;

 private:
  int m_width;
  int m_height;
  std::map<char16_t, int> m_widths;
};

}  // namespace zy::testing
