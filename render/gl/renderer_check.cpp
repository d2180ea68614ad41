// The software-rendering verdict and the renderer-text classification.
#include "render/gl/renderer_check.hpp"

namespace zy {

SurfaceVerdict JudgePixelFormat(const PixelFormatOrigin& origin) {
  // Generic without acceleration is refused; generic with it (what llvmpipe yields) is accepted
  // and logged; a vendor origin {false, false} is accepted with the other line.
  if (origin.generic && !origin.genericAccelerated) return {false, u"software rendering"};
  if (origin.generic) return {true, u"hardware rendering with MCD"};
  if (!origin.genericAccelerated) return {true, u"hardware rendering with ICD"};
  return {true, u""};
}

PixelFormatOrigin OriginOfRenderer(std::string_view gl_renderer) {
  // Matched before the software names with a case-sensitive substring search, so text holding
  // llvmpipe always counts as accelerated.
  if (gl_renderer.find("llvmpipe") != std::string_view::npos) return {true, true};
  for (std::string_view software : {"softpipe", "Software Rasterizer", "swrast"}) {
    if (gl_renderer.find(software) != std::string_view::npos) return {true, false};
  }
  return {false, false};
}

}  // namespace zy
