// Setting a text in quads.
#include "ui/font/text_mesh.hpp"

#include <algorithm>
#include <array>

#include "platform/log.hpp"
#include "render/font/font.hpp"
#include "scene/records/material_color.hpp"

namespace zy {
namespace {

// The two characters backslash and 'n' in the text, not a control character; a backslash that is
// the last character is no escape and is drawn as a glyph.
bool IsNewLineEscape(std::u16string_view text, size_t i) {
  return text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n';
}

bool IsTabEscape(std::u16string_view text, size_t i) {
  return text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u't';
}

// Far beyond any screen; keeps a long run of digits finite.
constexpr float kMaxTabStop = 1.0e6f;

// "\t" digits and the space after them; `end` is the index after the escape.
float ReadTabStop(std::u16string_view text, size_t i, size_t& end) {
  // Digits start after the two escape characters: "\t120 x" gives 120 and sets `end` at the 'x',
  // one space being consumed. With no digits the value is 0, which moves the pen to x 0.
  size_t k = i + 2;
  float value = 0.0f;
  while (k < text.size() && text[k] >= u'0' && text[k] <= u'9') {
    // Clamping at each step keeps the value at 1e6 however many digits follow: "9999999" reads as
    // 1000000.
    value = std::min(value * 10.0f + float(text[k] - u'0'), kMaxTabStop);
    ++k;
  }
  if (k < text.size() && text[k] == u' ') ++k;
  end = k;
  return value;
}

// A character without a glyph takes no room.
float TextAdvance(const CZyFont& font, char16_t c) {
  // The advance leaves out the glyph margin that the quad includes, so neighbouring quads overlap
  // by the margin; a width of 0 or less gives 0.
  const float width = font.Glyph(c).width;
  return width > 0 ? width - float(font.glyphMargin) : 0.0f;
}

std::unique_ptr<CZyMesh> NewTextMesh(const CZyFont* font, const TextStyle& style) {
  // Each vertex is position x, y, z and one texture coordinate pair, five floats with no normals;
  // the buffer stays in client memory, with 32-bit indices.
  auto mesh = std::make_unique<CZyMesh>();
  mesh->format = std::make_unique<CZyVertex>();
  mesh->format->normals = 0;
  mesh->format->texCoordSets = 1;
  mesh->format->stride = mesh->format->ComputeStride();
  mesh->strideBytes = mesh->format->stride * 4;
  mesh->bufferMode = kBufferModeClient;
  mesh->indices.type = kIndexType32;
  mesh->material = std::make_unique<ZyMaterial>();
  ZyMaterial& material = *mesh->material;
  material.cullFaces = false;
  material.compressTextures = 0;
  material.SetDiffuse(style.red, style.green, style.blue, 1.0f);
  material.SetAmbient(0, 0, 0, 1);
  material.SetSpecular(0, 0, 0, 1);
  // Without a font the mesh gets no texture and keeps the material's default blend mode. A glow
  // font blends additively and any other font alpha-blends, and the texture is found by the font's
  // name.
  if (font) {
    material.color.blendMode = font->effectMode == kFontEffectModeGlow ? kBlendModeAdd
                                                                        : kBlendModeAlpha;
    material.slots[0].textureName = font->name;
    material.slots[0].coordSet = 0;
  }
  material.MarkChanged();
  material.UpdateEffectiveColor(0);
  return mesh;
}

class TextSetter {
 public:
  TextSetter(const CZyFont& font, std::u16string_view text, const TextStyle& style, CZyMesh& mesh)
      : m_font(font), m_text(text), m_style(style), m_mesh(mesh) {}

  // Returns the line count: 0 for empty text, otherwise 1 plus one for each "\n" escape and each
  // wrap.
  int Run() {
    m_lineWidth = TextLineWidth(m_font, m_text, 0, m_style.wrapWidth);
    m_x = -m_style.alignment * m_lineWidth;
    int lines = m_text.empty() ? 0 : 1;
    for (size_t i = 0; i < m_text.size();) {
      if (IsNewLineEscape(m_text, i)) {
        i += 2;
        NewLine(i);
        ++lines;
      } else if (IsTabEscape(m_text, i)) {
        // A tab sets the pen to an absolute x, ignoring alignment, and adds nothing to the running
        // width, so it does not bring the wrap any nearer.
        m_x = ReadTabStop(m_text, i, i);
      } else {
        Quad(m_text[i]);
        ++i;
        // An explicit new line right after the break makes the break itself.
        if (m_running >= m_lineWidth && i < m_text.size() && !IsNewLineEscape(m_text, i)) {
          if (m_text[i] == u' ') ++i;
          NewLine(i);
          ++lines;
        }
      }
    }
    Finish();
    return lines;
  }

 private:
  void NewLine(size_t next) {
    // Each line sits lower in y by the font's line height; the next line's width is measured from
    // `next`, so each line is aligned by its own width.
    m_y += m_font.lineHeight;
    m_running = 0;
    m_lineWidth = TextLineWidth(m_font, m_text, next, m_style.wrapWidth);
    m_x = -m_style.alignment * m_lineWidth;
  }

  void Quad(char16_t c) {
    const GlyphEntry& glyph = m_font.Glyph(c);
    const float width = std::max(glyph.width, 0.0f);
    const float atlas = m_font.AtlasSize();
    // The quad starts one margin left of the pen and spans the full glyph width; u and v span the
    // same pixels divided by the atlas size, and the height is always one full line.
    const float x0 = m_x - float(m_font.glyphMargin), x1 = x0 + width;
    const float y0 = m_y, y1 = m_y + m_font.lineHeight;
    const float u0 = glyph.u, u1 = glyph.u + width / atlas;
    const float v0 = glyph.v, v1 = glyph.v + m_font.lineHeight / atlas;
    // Four vertices of five floats each; the triangles 0-1-3 and 3-1-2 share the diagonal from
    // vertex 1 to vertex 3.
    const uint32_t first = uint32_t(m_mesh.vertices.size() / 5);
    m_mesh.vertices.insert(m_mesh.vertices.end(), {x0, y0, 0, u0, v0, x1, y0, 0, u1, v0,
                                                   x1, y1, 0, u1, v1, x0, y1, 0, u0, v1});
    m_mesh.indices.indices32.insert(m_mesh.indices.indices32.end(),
                                    {first, first + 1, first + 3, first + 3, first + 1, first + 2});
    Extend(x0, y0);
    Extend(x1, y1);
    const float advance = TextAdvance(m_font, c);
    m_x += advance;
    m_running += advance;
  }

  void Extend(float x, float y) {
    // The first point sets both corners, so the zero-initialised values never end up in the box.
    if (!m_any) {
      m_min = {x, y};
      m_max = {x, y};
      m_any = true;
      return;
    }
    m_min = {std::min(m_min[0], x), std::min(m_min[1], y)};
    m_max = {std::max(m_max[0], x), std::max(m_max[1], y)};
  }

  void Finish() {
    m_mesh.vertexCount = int32_t(m_mesh.vertices.size() / 5);
    m_mesh.floatCount = int32_t(m_mesh.vertices.size());
    // When no quad was set, the bounds stay as the new mesh had them.
    if (m_any) m_mesh.bounds = ZyBox({m_min[0], m_min[1], 0}, {m_max[0], m_max[1], 0});
  }

  const CZyFont& m_font;
  std::u16string_view m_text;
  const TextStyle& m_style;
  CZyMesh& m_mesh;
  float m_x = 0, m_y = 0, m_running = 0, m_lineWidth = 0;
  bool m_any = false;
  std::array<float, 2> m_min{}, m_max{};
};

}  // namespace

float TextLineWidth(const CZyFont& font, std::u16string_view text, size_t start,
                    float wrap_width) {
  // `candidate` is the width at the last break opportunity: just before a space (the space not
  // counted) or just after an underscore (the underscore counted).
  float sum = 0.0f, candidate = 0.0f;
  for (size_t i = start; i < text.size();) {
    if (IsNewLineEscape(text, i)) return sum;
    if (IsTabEscape(text, i)) {
      // A tab escape and its digits add no width here.
      ReadTabStop(text, i, i);
      continue;
    }
    const char16_t c = text[i++];
    if (c == u' ') candidate = sum;
    sum += TextAdvance(font, c);
    if (c == u'_') candidate = sum;
    // Once the wrap width is passed the candidate is returned, which is 0 if no break opportunity
    // came yet.
    if (sum > wrap_width) return candidate;
  }
  return sum;
}

TextMesh BuildTextMesh(const CZyFont* font, std::u16string_view text, const TextStyle& style) {
  TextMesh out{NewTextMesh(font, style), 0};
  if (!font) {
    LogLine(u"CZyMesh error : Font system not initialized");
    return out;
  }
  // 20 floats and 6 indices per character hold one quad each; escape characters use less than
  // that.
  out.mesh->vertices.reserve(text.size() * 20);
  out.mesh->indices.indices32.reserve(text.size() * 6);
  out.lines = TextSetter(*font, text, style, *out.mesh).Run();
  return out;
}

}  // namespace zy
