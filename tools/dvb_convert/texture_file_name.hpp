// File names of the textures the converter writes. Whatever a model says
// (sub-folders, "..", drive letters, odd characters), a texture lands in
// the texture folder under a plain name the engine can load and scripts
// can quote: letters, digits, ".", "_" and "-", with an extension.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace zy {

// The last component of `reference` (after any "/" or "\"), other
// characters turned into "_", leading dots dropped; "texture" when nothing
// is left.
std::string PlainTextureName(std::string_view reference);

// `name` with its extension (from the last dot) replaced by `extension`,
// which starts with a dot.
std::string WithExtension(const std::string& name, std::string_view extension);

// The lower-case extension of `name` without its dot ("" when none).
std::string ExtensionOf(std::string_view name);

// Hands out each name once per conversion, ignoring letter case (the
// engine finds files in any case): the second "wood.png" becomes
// "wood_1.png".
class TextureNameRegistry {
 public:
  std::string Claim(const std::string& name);

 private:
  std::set<std::string> m_taken;  // lower case
};

}  // namespace zy
