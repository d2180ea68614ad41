// Where a font's files live: "Assets\<name>.zyf" for the record and
// "Images\<name>.jpg" and "Images\A_<name>.jpg" for the colour and alpha
// images of its atlas. A font name from a script or a file becomes part of
// a file name only when it is a plain file name (no separator, not "..",
// no drive or absolute form); the caller refuses any other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/font/font_canvas.hpp"

namespace zy {

class TextureSource;

bool IsSafeFontFileName(std::u16string_view name);
std::u16string FontRecordPath(std::u16string_view name);
std::u16string FontColourImagePath(std::u16string_view name);
std::u16string FontAlphaImagePath(std::u16string_view name);
// "Assets\Sub\Big.zyf" -> "Big".
std::u16string FontNameOfFile(std::u16string_view path);

// JPEG at quality 100 at an engine path; false (logged) when not written.
bool SaveFontImage(const FontCanvas& image, std::u16string_view path);
// An atlas image read where the texture loader reads it; nullopt when it
// is missing or does not decode.
std::optional<FontCanvas> ReadFontImage(const TextureSource& source, std::u16string_view path);

}  // namespace zy
