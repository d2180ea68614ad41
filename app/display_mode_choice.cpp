// Display-mode choice over a list of host modes.
#include "app/display_mode_choice.hpp"

#include <cmath>

#include "platform/text.hpp"

namespace zy {
namespace {

// Builds an entry whose text reads like "1024x768x32" and which carries the same three numbers.
SupportedResolution MakeEntry(uint32_t w, uint32_t h, uint32_t d) {
  return {FormatUnsigned(w) + u"x" + FormatUnsigned(h) + u"x" + FormatUnsigned(d), w, h, d};
}

// Height over width, so 1920x1080 gives 0.5625. A zero width gives 0 rather than dividing by zero.
float Aspect(uint32_t width, uint32_t height) {
  return width == 0 ? 0.0f : static_cast<float>(height) / static_cast<float>(width);
}

// Scans one depth only. `chosen` is shared across both calls, so only the first suitable mode over
// both depths is taken, while every call keeps appending to the list.
void ScanDepth(uint32_t depth, float desktop_aspect, const std::vector<DisplayMode>& modes,
               bool& chosen, ModeChoice& choice) {
  bool have_last = false;
  uint32_t last_w = 0, last_h = 0;
  for (const DisplayMode& m : modes) {
    if (m.width < 800 || m.depth != depth) continue;
    const float difference = std::fabs(desktop_aspect - Aspect(m.width, m.height));
    // Example: with a 1920x1080 desktop (0.5625), 1280x720 has the same aspect and a height of at
    // least 688, so it is chosen. 1024x768 (0.75) differs by 0.1875 and is not.
    if (!chosen && difference <= 0.07f && m.height >= 688) {
      choice.mode = {m.width, m.height, depth};
      chosen = true;
    }
    // A mode is listed only when both its width and its height differ from the last listed one.
    // After 1280x720, 1280x1024 is skipped because its width repeats.
    if (!have_last || (m.width != last_w && m.height != last_h)) {
      choice.resolutions.push_back(MakeEntry(m.width, m.height, depth));
      last_w = m.width;
      last_h = m.height;
      have_last = true;
    }
  }
}

}  // namespace

ModeChoice ChooseDisplayMode(const DisplayMode& configured, const DisplayMode& desktop,
                             const std::vector<DisplayMode>& modes) {
  ModeChoice choice;
  choice.mode = configured;
  // A configured non-zero width counts as already chosen, so the scans only build the list and the
  // configured mode is returned.
  bool chosen = configured.width > 0;
  const float desktop_aspect = Aspect(desktop.width, desktop.height);
  ScanDepth(32, desktop_aspect, modes, chosen, choice);
  ScanDepth(16, desktop_aspect, modes, chosen, choice);
  // No mode at 32 or 16 bits qualified, so 1024x768 at 16 bits is used and added to the list.
  if (!chosen) {
    choice.mode = {1024, 768, 16};
    choice.resolutions.push_back(MakeEntry(1024, 768, 16));
  }
  return choice;
}

}  // namespace zy
