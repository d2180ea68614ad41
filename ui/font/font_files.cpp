// Font file names and the JPEG export of atlas images.
#include "ui/font/font_files.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/text.hpp"
#include "render/texture/texture_image.hpp"
#include "render/texture/texture_source.hpp"

namespace zy {

// Both a font's own name and the name taken from an import path go through this test before either
// becomes part of a file name.
bool IsSafeFontFileName(std::u16string_view name) { return IsPlainFileName(name); }

std::u16string FontRecordPath(std::u16string_view name) {
  // Engine paths use backslashes, so the name "Big" gives "Assets\Big.zyf".
  return u"Assets\\" + std::u16string(name) + u".zyf";
}

std::u16string FontColourImagePath(std::u16string_view name) {
  return u"Images\\" + std::u16string(name) + u".jpg";
}

std::u16string FontAlphaImagePath(std::u16string_view name) {
  // The alpha image differs from the colour image only by the "A_" prefix, so "Big" gives
  // "Images\A_Big.jpg".
  return u"Images\\A_" + std::u16string(name) + u".jpg";
}

std::u16string FontNameOfFile(std::u16string_view path) {
  // Either separator ends the folder part.
  const size_t slash = path.find_last_of(u"/\\");
  std::u16string_view file = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of(u'.');
  // Only the last extension is dropped, and only when the dot is not the first character. So
  // "a.b.zyf" gives "a.b", and ".zyf" stays ".zyf".
  if (dot != std::u16string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::u16string(file);
}

bool SaveFontImage(const FontCanvas& image, std::u16string_view path) {
  // SDL wraps the canvas bytes without copying them, with a pitch of three bytes a pixel. The
  // surface is freed before returning, so the canvas only has to live through the save.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(image.Bytes().data()), image.Width(), image.Height(), 24,
      image.Width() * 3, SDL_PIXELFORMAT_RGB24);
  // IMG_SaveJPG returns 0 on success. A null surface skips the save and counts as not written.
  const bool saved = surface && IMG_SaveJPG(surface, ToHostPath(path).c_str(), 100) == 0;
  SDL_FreeSurface(surface);
  if (!saved) LogLinePair(u"ExportFont could not write image", path);
  return saved;
}

std::optional<FontCanvas> ReadFontImage(const TextureSource& source, std::u16string_view path) {
  const TextureSource::Read read = source.ReadImage(path);
  if (!read.bytes) return std::nullopt;
  const DecodeResult decoded = DecodeImage(*read.bytes);
  if (decoded.status != DecodeStatus::kDecoded) return std::nullopt;
  const DecodedImage& image = decoded.image;
  // Only the RGB of the decoded RGBA pixels is copied, and the alpha channel is dropped.
  FontCanvas canvas(image.width, image.height, {});
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
      canvas.Set(x, y, {p[0], p[1], p[2]});
    }
  }
  return canvas;
}

}  // namespace zy
