// Texture name prefixes and the folder confinement test.
#include "render/texture/texture_name.hpp"

namespace zy {
namespace {

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// This is the index just past the last separator of either kind, or 0 when there is none, so
// "a/b\c.png" gives the start of "c.png".
size_t FileNameStart(std::u16string_view name) {
  const size_t last = name.find_last_of(u"/\\");
  return last == std::u16string_view::npos ? 0 : last + 1;
}

}  // namespace

TextureNameRules TextureRulesOf(std::u16string_view name) {
  const std::u16string_view file = name.substr(FileNameStart(name));
  TextureNameRules rules;
  rules.noMipmaps = file.starts_with(u"NM_");
  rules.neverCompress = rules.noMipmaps || file.starts_with(u"NC_");
  rules.swapRedAlpha = file.starts_with(u"NX_");
  return rules;
}

std::u16string AlphaMapName(std::u16string_view name) {
  const size_t start = FileNameStart(name);
  return std::u16string(name.substr(0, start)) + u"A_" + std::u16string(name.substr(start));
}

bool IsConfinedTextureName(std::u16string_view name) {
  if (name.empty() || IsSeparator(name.front())) return false;
  if (name.find(u':') != std::u16string_view::npos) return false;
  for (char16_t c : name) {
    // Any code unit below 0x20 is refused, and so is DEL.
    if (c < 0x20 || c == 0x7F) return false;
  }
  size_t start = 0;
  // The name is split on every separator, empty parts included. The `<=` also checks the part
  // after the final separator, so "a/.." yields "a" and then "..".
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    // Only an exact ".." part is refused; "..." and "..x" pass.
    if (name.substr(start, end - start) == u"..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace zy
