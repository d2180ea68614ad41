// Choosing the display mode when the configuration leaves the width at 0,
// and the list of supported resolutions that scripts can show.
#pragma once

#include <string>
#include <vector>

#include "platform/display_mode.hpp"

namespace zy {

struct SupportedResolution {
  std::u16string text;  // "1024x768x32"
  uint32_t width;
  uint32_t height;
  uint32_t depth;
};

struct ModeChoice {
  DisplayMode mode;  // the configured mode when it was already chosen
  std::vector<SupportedResolution> resolutions;
};

// Modes of at least 800 pixels width at exactly 32 bits, then at 16 bits,
// are listed (skipping one whose width or height equals the last listed);
// the first whose aspect is within 0.07 of the desktop's and whose height is
// at least 688 is chosen. Nothing suitable: 1024 x 768 at 16 bits.
ModeChoice ChooseDisplayMode(const DisplayMode& configured, const DisplayMode& desktop,
                             const std::vector<DisplayMode>& modes);

}  // namespace zy
