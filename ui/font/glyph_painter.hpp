// GlyphPainter: what font generation needs of a typeface: the size of one
// character and drawing it. The engine's painter renders with SDL2_ttf;
// tests use a painter of fixed boxes.
#pragma once

namespace zy {

class FontCanvas;
struct Rgb8;

struct GlyphSize {
  int width = 0;
  int height = 0;
};

class GlyphPainter {
 public:
  virtual ~GlyphPainter() = default;
  virtual GlyphSize Measure(char16_t c) = 0;
  // Draws `c` with the top-left of its cell at (x, y).
  virtual void Draw(char16_t c, int x, int y, FontCanvas& canvas, Rgb8 colour) = 0;
};

}  // namespace zy
