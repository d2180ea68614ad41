// ZyFontSystem: making, exporting and importing fonts over the state
// manager's font database and the texture database (a font's atlas is the
// texture of its name). It keeps the two atlas images of each font it
// generated or imported for export, and calls the refresh hook after every
// generation and import so texts pick up the new glyphs. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ui/font/font_canvas.hpp"
#include "ui/font/font_generator.hpp"

namespace zy {

class GlyphPainter;
class ZyFileBin;
class ZyFontDB;
class ZyTextureDB;
struct RenderCaps;

// Opens a typeface at a size (the command's size argument) and weight.
using GlyphPainterFactory =
    std::function<std::unique_ptr<GlyphPainter>(const std::u16string& typeface, int size, bool bold)>;

inline constexpr int kMinFontAtlasSize = 16;

class ZyFontSystem {
 public:
  // The caps are read at each generation (the driver's largest texture).
  ZyFontSystem(ZyFontDB& fonts, ZyTextureDB& textures, const RenderCaps& caps,
               GlyphPainterFactory painters);
  virtual ~ZyFontSystem();
  ZyFontSystem(const ZyFontSystem&) = delete;
  ZyFontSystem& operator=(const ZyFontSystem&) = delete;

  // Called after a font is generated or imported (the menu system refreshes
  // the font of its texts).
  void SetRefreshHook(std::function<void()> hook) { m_refresh = std::move(hook); }
  // Where imports read from first; none: loose files only.
  void SetFileBinGetter(std::function<const ZyFileBin*()> getter) { m_fileBin = std::move(getter); }

  // False (logged, nothing changed) for an atlas size outside 16 .. the
  // driver's maximum, a size of 0 or less, or a typeface that cannot open.
  bool Generate(const FontRequest& request);
  bool Export(std::u16string_view name);
  // Reads `path` (an engine path); `new_name`, when not empty, renames the
  // font. False when nothing was imported (the old font of the name stays).
  bool Import(std::u16string_view path, std::u16string_view new_name);

  ZyFontDB& Fonts() { return m_fonts; }

 private:
  struct AtlasImages {
    FontCanvas colour;
    FontCanvas alpha;
  };
  bool AcceptsRequest(const FontRequest& request) const;
  bool ExportImages(std::u16string_view name) const;
  std::unique_ptr<CZyFont> ReadFontFile(std::u16string_view path) const;
  void KeepImportedImages(std::u16string_view stored, const std::u16string& name);
  void LoadImportedAtlas(std::u16string_view stored, const std::u16string& name,
                         std::u16string_view path);
  void AddFont(std::unique_ptr<CZyFont> font);
  void Refresh();

  ZyFontDB& m_fonts;
  ZyTextureDB& m_textures;
  const RenderCaps& m_caps;
  GlyphPainterFactory m_painters;
  std::function<void()> m_refresh;
  std::function<const ZyFileBin*()> m_fileBin;
  std::map<std::u16string, AtlasImages, std::less<>> m_images;
};

}  // namespace zy
