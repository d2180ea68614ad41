// The font commands (GenerateInGameFont, GenerateInGameFontEx,
// GenerateFontSpecific, ExportFont, ImportFont): argument checks and
// keyword conversions here, the work in ZyFontSystem.
#pragma once

#include <functional>
#include <string>

namespace zy {

class ZyCommandProcessor;
class ZyFontSystem;

// The asset path that ImportFont's file name is joined to (SetAssetPath).
using AssetPathGetter = std::function<std::u16string()>;

void RegisterFontCommands(ZyCommandProcessor& commands, ZyFontSystem& fonts,
                          AssetPathGetter asset_path);

}  // namespace zy
