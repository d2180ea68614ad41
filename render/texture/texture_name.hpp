// What a texture's name says about it: the "NC_", "NX_" and "NM_" prefixes
// of its file name, the name of its separate alpha map ("A_" + file name),
// and whether a name from a script, a file or a bin stays inside the
// texture folder it is joined to.
#pragma once

#include <string>
#include <string_view>

namespace zy {

struct TextureNameRules {
  bool neverCompress = false;  // "NC_", and "NM_"
  bool swapRedAlpha = false;   // "NX_": normal maps keep a channel in alpha
  bool noMipmaps = false;      // "NM_"
};

// Prefixes are read from the file name, after the last "/" or "\", so a
// texture in a sub-folder follows the same rules as one beside it.
TextureNameRules TextureRulesOf(std::u16string_view name);

// "A_" before the file name: "sub\rock.png" -> "sub\A_rock.png".
std::u16string AlphaMapName(std::u16string_view name);

// True when the name can be joined to a folder without leaving it: not
// absolute (no leading separator, no drive or scheme colon), no ".."
// component, no control characters.
bool IsConfinedTextureName(std::u16string_view name);

}  // namespace zy
