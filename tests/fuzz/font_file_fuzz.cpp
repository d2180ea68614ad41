// Fuzzes font files (".zyf"). A read must end inside the data whatever the
// counts say; a font that reads has a usable atlas size, a table of at
// most 100000 finite entries, sets any text into a mesh of finite
// vertices, and is written out and read back to the same table.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/file_io.hpp"
#include "fuzz/fuzz_log.hpp"
#include "platform/text.hpp"
#include "render/font/font.hpp"
#include "ui/font/text_mesh.hpp"

namespace {

void CheckFont(bool condition) {
  if (!condition) std::abort();
}

std::u16string FontScratchPath() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zy_fuzz_font_file." + std::to_string(::getpid()));
  return zy::Utf8ToUtf16(path.string());
}

void CheckAccepted(const zy::CZyFont& font) {
  CheckFont(font.atlasWidth > 0 && font.atlasHeight > 0);
  CheckFont(font.glyphs.size() <= size_t(zy::kFontTableSize));
  for (const zy::GlyphEntry& g : font.glyphs)
    CheckFont(std::isfinite(g.u) && std::isfinite(g.v) && std::isfinite(g.width) && g.width >= 0);
  zy::TextStyle style;
  style.wrapWidth = 40;
  style.alignment = 0.5f;
  const zy::TextMesh text =
      zy::BuildTextMesh(&font, u"A \\nwide_text \\t12 x\u00c8\u4e00 end", style);
  for (float value : text.mesh->vertices) CheckFont(std::isfinite(value));
}

void RoundTrip(zy::CZyFont& font) {
  zy::ZyFileIO out;
  if (!out.Open(nullptr, true, FontScratchPath(), zy::ZyFileIO::kWrite)) return;
  CheckFont(font.Serialize(out));
  CheckFont(out.Close());
  zy::ZyFileIO in;
  CheckFont(in.Open(nullptr, true, FontScratchPath(), zy::ZyFileIO::kRead));
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::path(zy::Utf16ToUtf8(FontScratchPath())), ignored);
  zy::CZyFont again;
  CheckFont(again.Serialize(in));
  // Version 2 keeps the table up to the last glyph, codes past 65535 included.
  for (size_t c = 0; c < font.glyphs.size(); ++c) {
    const float width = c < again.glyphs.size() ? again.glyphs[c].width : 0.0f;
    CheckFont(width == font.glyphs[c].width);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zy::fuzz::SilenceLog();
  zy::ZyFileIO file;
  file.OpenMemory(zy::ByteBuffer(data, data + size));
  zy::CZyFont font;
  if (!font.Serialize(file)) return 0;
  CheckAccepted(font);
  RoundTrip(font);
  return 0;
}
