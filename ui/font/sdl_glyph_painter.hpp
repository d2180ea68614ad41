// The engine's glyph painter: the typeface is a family name that fontconfig
// matches (never a path or a pattern text); the match is opened with
// SDL2_ttf and its glyphs are measured and drawn anti-aliased. A family
// fontconfig does not know gets its default face, with a log line.
#pragma once

#include <memory>
#include <string>

#include "ui/font/glyph_painter.hpp"

namespace zy {

// The point size of a font of `size` on a screen of `dpi` vertical pixels
// per inch (96 when the display gives none).
int FontPointSize(int size, float dpi);

// The display's vertical pixels per inch, or 96.
float DisplayVerticalDpi();

// Null when no face can be opened at all (logged).
std::unique_ptr<GlyphPainter> OpenSdlGlyphPainter(const std::u16string& family, int size,
                                                  bool bold);

}  // namespace zy
