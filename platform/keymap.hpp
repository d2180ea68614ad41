// Host key -> Win32 virtual-key code, the codes the engine's key tables use.
#pragma once

#include <SDL2/SDL_keycode.h>

namespace zy {

// 0 for a key that has no virtual-key code.
int SdlKeyToVirtualKey(SDL_Keycode key);

}  // namespace zy
