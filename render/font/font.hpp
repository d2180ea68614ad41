// CZyFont: a font of the menu system: the name of its atlas texture, the
// atlas layout state, and the glyph table that says where each UTF-16 code
// unit lies in the atlas and how wide it is. Serialize reads and writes the
// ".zyf" record (versions 1 and 2 read, 2 written); a read checks every
// count against the bytes left and refuses non-finite numbers, an atlas
// size of 0 or less, a line taller and a glyph wider than the atlas, so a
// damaged file fails instead of making a font whose text meshes divide by
// zero or run off to infinity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/file_io.hpp"

namespace zy {

// Characters a font can hold: the glyph table's size when generated.
inline constexpr int32_t kFontTableSize = 100000;
inline constexpr int32_t kFontGlyphMargin = 4;
inline constexpr int32_t kFontFileVersion = 2;
inline constexpr int32_t kFontEffectModeNormal = 1;
inline constexpr int32_t kFontEffectModeGlow = 2;

struct GlyphEntry {
  float u = 0.0f;      // top-left corner in atlas units
  float v = 0.0f;
  float width = 0.0f;  // pixels; 0: no glyph
};

class CZyFont : public ZyFileIO {
 public:
  CZyFont() = default;
  ~CZyFont() override;
  bool Serialize(ZyFileIO& file) override;

  // The entry of a code unit; an empty entry beyond the table.
  const GlyphEntry& Glyph(char16_t c) const {
    static const GlyphEntry kNone;
    return c < glyphs.size() ? glyphs[c] : kNone;
  }
  // The side used for texture coordinates (the commands make atlases square).
  float AtlasSize() const { return float(atlasHeight); }
  // Highest code with a glyph, plus 1 (1 when none has one): what version 2 writes.
  int32_t UsedEntryCount() const;

  int32_t handle = 0;
  std::u16string name;
  int32_t effectMode = kFontEffectModeNormal;
  int32_t glyphCount = 0;
  int32_t atlasWidth = 0;
  int32_t atlasHeight = 0;
  int32_t penX = 0;
  int32_t penY = 0;
  int32_t lastGlyphWidth = 0;
  int32_t lastGlyphHeight = 0;
  int32_t glyphMargin = kFontGlyphMargin;
  int32_t workingMargin = kFontGlyphMargin;
  int32_t requestedSize = 0;
  float lineHeight = 0.0f;
  uint8_t recordGlyphs = 0;
  int32_t drawOffsetX = 0;
  int32_t drawOffsetY = 0;
  uint8_t flag = 1;
  std::vector<GlyphEntry> glyphs;

 private:
  bool Write(ZyFileIO& file);
  bool Read(ZyFileIO& file);
  bool ReadHeader(ZyFileIO& file, int32_t& version);
  bool ReadEntries(ZyFileIO& file, int32_t count);
};

}  // namespace zy
