// Font generation, export and import.
#include "ui/font/font_system.hpp"

#include <optional>

#include "assets/file_io.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/text.hpp"
#include "render/font/font_db.hpp"
#include "render/gl/render_caps.hpp"
#include "render/texture/texture_db.hpp"
#include "ui/font/font_effects.hpp"
#include "ui/font/font_files.hpp"
#include "ui/font/glyph_painter.hpp"

namespace zy {

// Keeps references to the two databases and the caps, so all three have to outlive the font
// system.
ZyFontSystem::ZyFontSystem(ZyFontDB& fonts, ZyTextureDB& textures, const RenderCaps& caps,
                           GlyphPainterFactory painters)
    : m_fonts(fonts), m_textures(textures), m_caps(caps),
      m_painters(std::move(painters)) {}

ZyFontSystem::~ZyFontSystem() = default;

void ZyFontSystem::Refresh() {
  // The refresh hook is optional. It runs after each successful generation and import.
  if (m_refresh) m_refresh();
}

bool ZyFontSystem::AcceptsRequest(const FontRequest& request) const {
  // The atlas must be at least kMinFontAtlasSize and no larger than the largest texture the
  // renderer reports.
  if (request.atlasSize < kMinFontAtlasSize || request.atlasSize > m_caps.maxTextureSize) {
    LogLineNumber(u"Font atlas size out of range (16 to the largest texture size):",
                  request.atlasSize);
    return false;
  }
  if (request.size <= 0) {
    LogLineNumber(u"Font size must be greater than 0:", request.size);
    return false;
  }
  return true;
}

void ZyFontSystem::AddFont(std::unique_ptr<CZyFont> font) {
  // Images kept under the name are dropped first. Otherwise the emplace that follows would keep
  // the old entry, and a replaced font would export stale images.
  m_images.erase(font->name);
  m_fonts.Add(std::move(font));
}

bool ZyFontSystem::Generate(const FontRequest& request) {
  if (!AcceptsRequest(request)) return false;
  LogLinePair(u"About to create font texture", request.typeface);
  // Bold comes from the effect plan, not from the request, because the painter picks the typeface
  // weight. Without a factory, the request fails like a painter that cannot be made.
  std::unique_ptr<GlyphPainter> painter =
      m_painters ? m_painters(request.typeface, request.size, PlanFontEffect(request.effect).bold)
                 : nullptr;
  if (!painter) {
    LogLinePair(u"Failed to created font texture", request.typeface);
    return false;
  }
  GeneratedFont made = GenerateFontImages(request, *painter);
  // Any texture of this name is deleted before the new atlas is made under it.
  m_textures.DeleteTexture(request.name);
  const GLuint atlas = m_textures.CreateFromPixels(request.name, request.atlasSize,
                                                   request.atlasSize,
                                                   AtlasPixels(made.colour, made.alpha));
  // A texture that could not be made is only logged. The font is still added and the call returns
  // true.
  LogLinePair(atlas ? u"Successfully created font texture" : u"Failed to created font texture",
              request.typeface);
  AddFont(std::move(made.font));
  // This stores the images because AddFont has just erased any entry under the name.
  m_images.emplace(request.name, AtlasImages{std::move(made.colour), std::move(made.alpha)});
  Refresh();
  return true;
}

// A font imported without its images has none to write.
bool ZyFontSystem::ExportImages(std::u16string_view name) const {
  const auto images = m_images.find(name);
  if (images == m_images.end()) {
    LogLinePair(u"ExportFont has no atlas images of font", name);
    return false;
  }
  CreateFolder(u"Images");
  // The alpha image is written only when the colour image was written.
  return SaveFontImage(images->second.colour, FontColourImagePath(name)) &&
         SaveFontImage(images->second.alpha, FontAlphaImagePath(name));
}

bool ZyFontSystem::Export(std::u16string_view name) {
  CZyFont* font = m_fonts.Find(name);
  if (!font) {
    LogLinePair(u"Could not find font", name);
    return false;
  }
  // The name is checked before any folder or file is written.
  if (!IsSafeFontFileName(name)) {
    LogLinePair(u"ExportFont refused a font name that is not a plain file name", name);
    return false;
  }
  // The images are tried first. The record is still written when they fail, but the result then
  // reports false.
  const bool images = ExportImages(name);
  CreateFolder(u"Assets");
  ZyFileIO file;
  const std::u16string path = FontRecordPath(name);
  // The steps are chained, so a failed open or write skips the rest and logs the path.
  if (!file.Open(nullptr, true, path, ZyFileIO::kWrite) || !font->Serialize(file) || !file.Close()) {
    LogLinePair(u"ExportFont could not write font file", path);
    return false;
  }
  return images;
}

std::unique_ptr<CZyFont> ZyFontSystem::ReadFontFile(std::u16string_view path) const {
  ZyFileIO file;
  // Reads through the file bin when the getter supplies one.
  const ZyFileBin* bin = m_fileBin ? m_fileBin() : nullptr;
  if (!file.Open(bin, true, path, ZyFileIO::kRead)) {
    LogLinePair(u"Cannot find font file to import", path);
    return nullptr;
  }
  auto font = std::make_unique<CZyFont>();
  // A font that fails to read is discarded whole.
  if (!font->Serialize(file)) return nullptr;
  return font;
}

// The texture loader takes the alpha from the "A_" image beside it.
void ZyFontSystem::LoadImportedAtlas(std::u16string_view stored, const std::u16string& name,
                                     std::u16string_view path) {
  TextureRequest request;
  // The colour image is found by the stored name but aliased to the font's name, so the texture is
  // known under the font's current name.
  request.name = FontColourImagePath(stored);
  request.alias = name;
  request.compress = false;
  request.mipLevels = 1;
  request.clamp = true;
  m_textures.DeleteTexture(name);
  if (!m_textures.LoadTexture(request)) {
    LogLinePair(u"GenerateFontTexture failed, direct file load using LoadTexture", path);
  }
}

// Read again so that the imported font can be exported like a generated one.
void ZyFontSystem::KeepImportedImages(std::u16string_view stored, const std::u16string& name) {
  std::optional<FontCanvas> colour = ReadFontImage(m_textures.Source(), FontColourImagePath(stored));
  std::optional<FontCanvas> alpha = ReadFontImage(m_textures.Source(), FontAlphaImagePath(stored));
  // Both images are needed, at the same size, or none are kept, and a later export then reports
  // that the font has no images.
  if (!colour || !alpha || colour->Width() != alpha->Width() ||
      colour->Height() != alpha->Height()) {
    return;
  }
  m_images.emplace(name, AtlasImages{std::move(*colour), std::move(*alpha)});
}

bool ZyFontSystem::Import(std::u16string_view path, std::u16string_view new_name) {
  LogLinePair(u"About to import font from file", path);
  std::unique_ptr<CZyFont> font = ReadFontFile(path);
  if (!font) return false;
  // The rename happens before the check, so the new name is the one that must be a plain file
  // name.
  if (!new_name.empty()) font->name = std::u16string(new_name);
  if (!IsSafeFontFileName(font->name)) {
    LogLinePair(u"ImportFont refused a font name that is not a plain file name", font->name);
    return false;
  }
  // The images carry the name the font was exported under: the file's.
  const std::u16string stored = FontNameOfFile(path);
  if (!IsSafeFontFileName(stored)) {
    LogLinePair(u"ImportFont refused a font file name that is not a plain file name", stored);
    return false;
  }
  LoadImportedAtlas(stored, font->name, path);
  // The name is copied before the font is moved into the database.
  const std::u16string name = font->name;
  AddFont(std::move(font));
  // This runs after AddFont, because AddFont erases the images under the name. In the other order
  // the images just read would be dropped.
  KeepImportedImages(stored, name);
  Refresh();
  return true;
}

}  // namespace zy
