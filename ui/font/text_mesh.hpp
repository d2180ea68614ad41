// Text meshes: one textured quad per character of a text, set in lines by
// a font's glyph table, wrapped at a width (breaking after spaces and
// underscores) and aligned by a factor (0 left, 0.5 centred, 1 right). Two
// escapes: the characters "\" "n" start a new line; "\" "t" then digits up
// to a space move the pen to that many pixels.
#pragma once

#include <memory>
#include <string_view>

#include "scene/mesh/mesh.hpp"

namespace zy {

class CZyFont;

struct TextMesh {
  std::unique_ptr<CZyMesh> mesh;
  int lines = 0;
};

struct TextStyle {
  float wrapWidth = 0.0f;
  float alignment = 0.0f;
  float red = 1.0f;
  float green = 1.0f;
  float blue = 1.0f;
};

// Without a font: logged, and an empty mesh.
TextMesh BuildTextMesh(const CZyFont* font, std::u16string_view text, const TextStyle& style);

// The width of the line that starts at `start`: the text up to the last
// break opportunity before the wrap width is passed (0 when there is none),
// or up to the end of the text or a "\n" escape.
float TextLineWidth(const CZyFont& font, std::u16string_view text, size_t start, float wrap_width);

}  // namespace zy
