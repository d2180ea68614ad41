// What modifiers reach above the scene layer: queueing a script and playing
// a 3D sound. The engine fills them; empty ones do nothing.
#pragma once

#include <functional>
#include <string_view>

#include "base/matrix4.hpp"

namespace zy {

struct ModifierEffects {
  std::function<void(std::u16string_view script)> postScript;
  // False when the sound cannot be played (not loaded, no sound system).
  std::function<bool(std::u16string_view sound, Point3 at, bool loop)> playSound;
};

}  // namespace zy
