// Whether the context renders fast enough to run the engine. The verdict
// follows the pixel-format origin of the Windows client: the system's
// generic implementation without acceleration is refused.
#pragma once

#include <string_view>

namespace zy {

struct PixelFormatOrigin {
  bool generic = false;             // served by the system's own implementation
  bool genericAccelerated = false;  // ... with an accelerated back end
};

struct SurfaceVerdict {
  bool accepted = false;
  std::u16string_view logLine;  // empty: nothing to log
};

SurfaceVerdict JudgePixelFormat(const PixelFormatOrigin& origin);

// The origin of a Mesa or vendor context from its GL_RENDERER text. Mesa's
// llvmpipe counts as generic but accelerated: it compiles its pipeline to
// vector code and is what a headless display (Xvfb) offers. softpipe and the
// classic software rasteriser are plain software rendering.
PixelFormatOrigin OriginOfRenderer(std::string_view gl_renderer);

}  // namespace zy
