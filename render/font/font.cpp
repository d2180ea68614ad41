// The ".zyf" record of a font.
#include "render/font/font.hpp"

#include <cmath>

namespace zy {

CZyFont::~CZyFont() = default;

// The file's direction picks the path, so one call both saves and loads.
bool CZyFont::Serialize(ZyFileIO& file) { return file.IsWriting() ? Write(file) : Read(file); }

int32_t CZyFont::UsedEntryCount() const {
  // Scans from the top down for the last entry with a width: a glyph at code 122 gives 123, and an
  // empty or widthless table gives 1, so at least one entry is written.
  for (size_t i = glyphs.size(); i > 0; --i) {
    if (glyphs[i - 1].width > 0) return int32_t(i);
  }
  return 1;
}

bool CZyFont::Write(ZyFileIO& file) {
  bool ok = file.WriteInt32(kFontFileVersion) && file.WriteText(name) &&
            file.WriteInt32(effectMode) && file.WriteInt32(glyphCount) &&
            file.WriteInt32(atlasWidth) && file.WriteInt32(atlasHeight) &&
            file.WriteInt32(penX) && file.WriteInt32(penY) && file.WriteInt32(lastGlyphWidth) &&
            file.WriteInt32(lastGlyphHeight) && file.WriteInt32(glyphMargin) &&
            file.WriteInt32(requestedSize) && file.WriteFloat(lineHeight) &&
            file.WriteByte(0) && file.WriteInt32(drawOffsetX) && file.WriteInt32(drawOffsetY) &&
            file.WriteByte(flag);
  const int32_t count = UsedEntryCount();
  ok = ok && file.WriteInt32(count);
  for (int32_t i = 0; ok && i < count; ++i) {
    // A count of 1 over an empty table writes a default entry, which is just its zero width.
    const GlyphEntry entry = size_t(i) < glyphs.size() ? glyphs[size_t(i)] : GlyphEntry{};
    ok = file.WriteFloat(entry.width);
    // u and v follow only a positive width, the layout ReadEntries expects.
    if (ok && entry.width > 0) ok = file.WriteFloat(entry.u) && file.WriteFloat(entry.v);
  }
  return ok;
}

namespace {

bool ReadFiniteFontFloat(ZyFileIO& file, float& out) {
  return file.ReadFloat(out) && std::isfinite(out);
}

}  // namespace

bool CZyFont::ReadHeader(ZyFileIO& file, int32_t& version) {
  // Any version other than 1 or 2 fails before the name is read; members read before a later
  // failure keep their new values.
  if (!file.ReadInt32(version) || (version != 1 && version != 2)) return false;
  const bool ok = file.ReadText(name) && file.ReadInt32(effectMode) &&
                  file.ReadInt32(glyphCount) && file.ReadInt32(atlasWidth) &&
                  file.ReadInt32(atlasHeight) && file.ReadInt32(penX) && file.ReadInt32(penY) &&
                  file.ReadInt32(lastGlyphWidth) && file.ReadInt32(lastGlyphHeight) &&
                  file.ReadInt32(glyphMargin) && file.ReadInt32(requestedSize) &&
                  ReadFiniteFontFloat(file, lineHeight) && file.ReadByte(recordGlyphs) &&
                  file.ReadInt32(drawOffsetX) && file.ReadInt32(drawOffsetY) &&
                  file.ReadByte(flag);
  // Meshes divide by the atlas size; a line is never taller than the atlas.
  return ok && atlasWidth > 0 && atlasHeight > 0 && lineHeight >= 0 &&
         lineHeight <= float(atlasHeight);
}

// Each entry is at least its width's 4 bytes: a count beyond the bytes
// left is damage, not a table to allocate.
bool CZyFont::ReadEntries(ZyFileIO& file, int32_t count) {
  // For example, 12 bytes left allow at most three entries.
  if (count < 0 || count > kFontTableSize || size_t(count) > file.Remaining() / 4) return false;
  std::vector<GlyphEntry> table(static_cast<size_t>(count));
  for (GlyphEntry& entry : table) {
    if (!ReadFiniteFontFloat(file, entry.width)) return false;
    if (entry.width > 0 && !(ReadFiniteFontFloat(file, entry.u) && ReadFiniteFontFloat(file, entry.v)))
      return false;
    // A negative width reads as an empty entry.
    if (entry.width <= 0) entry.width = 0;
    if (entry.width > float(atlasWidth)) return false;  // no glyph is wider than its atlas
  }
  // The table is swapped in only after every entry has passed, so a failed read keeps the previous
  // glyphs.
  glyphs = std::move(table);
  return true;
}

bool CZyFont::Read(ZyFileIO& file) {
  int32_t version = 0;
  if (!ReadHeader(file, version)) return false;
  // Version 1 stores no count: it holds exactly kFontTableSize entries.
  int32_t count = kFontTableSize;
  if (version == 2 && !file.ReadInt32(count)) return false;
  if (!ReadEntries(file, count)) return false;
  // The working margin restarts from the stored one, and the header byte read into recordGlyphs is
  // not kept.
  workingMargin = glyphMargin;
  recordGlyphs = 0;
  return true;
}

}  // namespace zy
