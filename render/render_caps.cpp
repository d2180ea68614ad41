// Capability probe through libepoxy, which matches extension names as whole
// words of the extension list.
#include "render/render_caps.hpp"

#include <epoxy/gl.h>

#include "platform/text.hpp"

namespace zy {

// glGetString answers null when no context is current, so a non-null version means a context
// answers.
bool GLAvailable() { return glGetString(GL_VERSION) != nullptr; }

RenderCaps ProbeRenderCaps() {
  RenderCaps caps;
  // Epoxy gives the version as major times ten plus minor, so 3.0 reads 30 and 2.1 reads 21.
  const int version = epoxy_gl_version();
  caps.renderTargets = version >= 30 || epoxy_has_gl_extension("GL_ARB_framebuffer_object") ||
                       epoxy_has_gl_extension("GL_EXT_framebuffer_object");
  caps.shaders = version >= 20 || epoxy_has_gl_extension("GL_ARB_shader_objects");
  // Below 3.0, multisampling counts only when both the multisample and the blit extensions are
  // present.
  caps.multiSample = version >= 30 || (epoxy_has_gl_extension("GL_EXT_framebuffer_multisample") &&
                                       epoxy_has_gl_extension("GL_EXT_framebuffer_blit"));
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  caps.maxTextureSize = size;
  const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  // A null vendor string becomes "Unknown".
  caps.vendor = vendor ? Utf8ToUtf16(vendor) : u"Unknown";
  return caps;
}

}  // namespace zy
