// The theme commands (SetThemeTexture, SetThemeFrame, SetThemeCheckBox ...,
// SetThemeTextColor, UISetThemeFont): argument checks and the element
// arithmetic here, the values in UiTheme.
#pragma once

namespace zy {

class UiTheme;
class ZyCommandProcessor;

void RegisterThemeCommands(ZyCommandProcessor& commands, UiTheme& theme);

}  // namespace zy
