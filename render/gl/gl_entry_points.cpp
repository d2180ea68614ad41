// The entry point table. WGL's pixel-format chooser has no counterpart: the
// platform layer picks the visual when it creates the window.
#include "render/gl/gl_entry_points.hpp"

#include <array>

#include "render/gl/gl_extensions.hpp"

namespace zy {
namespace {

// Each extension name shared by several rows is spelled once, so every row probes the same string.
constexpr std::string_view kVbo = "GL_ARB_vertex_buffer_object";
constexpr std::string_view kMultitexture = "GL_ARB_multitexture";
constexpr std::string_view kShaderObjects = "GL_ARB_shader_objects";
constexpr std::string_view kFbo = "GL_EXT_framebuffer_object";

// Each row gives an entry point's name, the extension that supplies it, an optional version from
// which the core supplies it, and whether it is the swap-interval entry; rows without a version
// depend on their extension alone.
constexpr std::array kEntryPoints = {
    GlEntryPoint{u"glGenBuffersARB", kVbo, 15},
    GlEntryPoint{u"glDeleteBuffersARB", kVbo, 15},
    GlEntryPoint{u"glBindBufferARB", kVbo, 15},
    GlEntryPoint{u"glBufferDataARB", kVbo, 15},
    GlEntryPoint{u"glBufferSubDataARB", kVbo, 15},
    GlEntryPoint{u"glMultiTexCoord2fARB", kMultitexture, 13},
    GlEntryPoint{u"glActiveTextureARB", kMultitexture, 13},
    GlEntryPoint{u"glClientActiveTextureARB", kMultitexture, 13},
    GlEntryPoint{u"glCreateShaderObjectARB", kShaderObjects},
    GlEntryPoint{u"glShaderSourceARB", kShaderObjects},
    GlEntryPoint{u"glCompileShaderARB", kShaderObjects},
    GlEntryPoint{u"glAttachObjectARB", kShaderObjects},
    GlEntryPoint{u"glLinkProgramARB", kShaderObjects},
    GlEntryPoint{u"glUseProgramObjectARB", kShaderObjects},
    GlEntryPoint{u"glCreateProgramObjectARB", kShaderObjects},
    GlEntryPoint{u"glDeleteObjectARB", kShaderObjects},
    GlEntryPoint{u"glGetInfoLogARB", kShaderObjects},
    GlEntryPoint{u"glGetUniformLocationARB", kShaderObjects},
    GlEntryPoint{u"glGetAttribLocationARB", "GL_ARB_vertex_shader"},
    GlEntryPoint{u"glUniform3fARB", kShaderObjects},
    GlEntryPoint{u"glUniform3iARB", kShaderObjects},
    GlEntryPoint{u"glUniform3fvARB", kShaderObjects},
    GlEntryPoint{u"glUniform3ivARB", kShaderObjects},
    GlEntryPoint{u"glUniform4fARB", kShaderObjects},
    GlEntryPoint{u"glUniformMatrix3fvARB", kShaderObjects},
    GlEntryPoint{u"glUniformMatrix4fvARB", kShaderObjects},
    GlEntryPoint{u"glUniform1fARB", kShaderObjects},
    GlEntryPoint{u"glUniform1iARB", kShaderObjects},
    GlEntryPoint{u"glGenRenderbuffersEXT", kFbo},
    GlEntryPoint{u"glDeleteRenderbuffersEXT", kFbo},
    GlEntryPoint{u"glBindRenderbufferEXT", kFbo},
    GlEntryPoint{u"glRenderbufferStorageEXT", kFbo},
    GlEntryPoint{u"glFramebufferRenderbufferEXT", kFbo},
    GlEntryPoint{u"glDrawBuffersARB", "GL_ARB_draw_buffers", 20},
    GlEntryPoint{u"glFramebufferTexture2DEXT", kFbo},
    GlEntryPoint{u"glCheckFramebufferStatusEXT", kFbo},
    GlEntryPoint{u"glGenFramebuffersEXT", kFbo},
    GlEntryPoint{u"glBindFramebufferEXT", kFbo},
    GlEntryPoint{u"glDeleteFramebuffersEXT", kFbo},
    GlEntryPoint{u"glGetObjectParameterivARB", kShaderObjects},
    GlEntryPoint{u"glRenderbufferStorageMultisampleEXT", "GL_EXT_framebuffer_multisample"},
    GlEntryPoint{u"glBlitFramebufferEXT", "GL_EXT_framebuffer_blit"},
    GlEntryPoint{u"ZY_glDrawRangeElements", "GL_EXT_draw_range_elements", 12},
    GlEntryPoint{u"ZY_glDeleteShader", "", 20},
    GlEntryPoint{u"ZY_glDeleteProgram", "", 20},
    GlEntryPoint{u"ZY_glUniform4fv", "", 20},
    GlEntryPoint{u"ZY_SwapIntervalEXT", "", 0, true},
    GlEntryPoint{u"glMapBufferARB", kVbo, 15},
    GlEntryPoint{u"glUnmapBufferARB", kVbo, 15},
};

}  // namespace

// The span views the constexpr array in place, so it stays valid for the whole run and nothing is
// copied.
std::span<const GlEntryPoint> GlEntryPoints() { return kEntryPoints; }

// Decides from what the driver offers whether one table row is available, trying the checks in a
// fixed order.
bool EntryPointFound(const GlEntryPoint& entry, const GlDriverOffer& offer) {
  // The swap-interval row ignores version and extensions entirely; the answer is whatever the
  // offer reports for swap control.
  if (entry.swapControl) return offer.swapControl;
  // A version of 0 skips this test. For glGenBuffersARB, with version 15, an offer of 15 or higher
  // succeeds here, while an offer of 14 falls through to the extension list.
  if (entry.coreVersion > 0 && offer.version >= entry.coreVersion) return true;
  // Reached when no version is given or the offer is older, so only the extension string decides.
  return HasExtension(offer.extensions, entry.extension);
}

}  // namespace zy
