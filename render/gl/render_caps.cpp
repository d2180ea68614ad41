// The capability probe: extensions, entry points, then the limits.
#include "render/gl/render_caps.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "render/gl/gl_api.hpp"
#include "render/gl/gl_entry_points.hpp"
#include "render/gl/gl_extensions.hpp"

namespace zy {
namespace {

std::string_view ExtensionText(GlApi& gl) {
  const char* text = gl.GetString(GL_EXTENSIONS);
  // An absent extension string is read as an empty one.
  return text ? text : "";
}

int Integer(GlApi& gl, GLenum pname) {
  // The value starts at 0, so a query that leaves it unwritten reads as 0.
  GLint value = 0;
  gl.GetIntegerv(pname, &value);
  return value;
}

void LogSupport(bool present, std::u16string_view yes, std::u16string_view no) {
  LogLine(present ? yes : no);
}

// Logs each missing entry point; returns their names.
std::vector<std::u16string_view> MissingEntryPoints(const GlDriverOffer& offer) {
  std::vector<std::u16string_view> missing;
  // Each entry point that the offer does not provide is logged as "Not supported", and its log
  // name is collected.
  for (const GlEntryPoint& entry : GlEntryPoints()) {
    if (EntryPointFound(entry, offer)) continue;
    missing.push_back(entry.logName);
    LogLine(std::u16string(entry.logName) + u" Not supported");
  }
  return missing;
}

void ProbeExtensions(GlApi& gl, std::string_view ext, RenderCaps& caps) {
  caps.vertexBuffers = HasExtension(ext, "GL_ARB_vertex_buffer_object");
  caps.textureCompression = HasExtension(ext, "GL_ARB_texture_compression");
  caps.framebufferObjects = HasExtension(ext, "GL_EXT_framebuffer_object");
  // The compression hint is set only when the extension is present.
  if (caps.textureCompression) gl.Hint(GL_TEXTURE_COMPRESSION_HINT, GL_NICEST);
  LogSupport(caps.vertexBuffers, u"Vertex Buffers Supported", u"Vertex Buffers Not supported");
  LogSupport(caps.textureCompression, u"Texture Compression Supported",
             u"Texture Compression Not supported");
  LogSupport(caps.framebufferObjects, u"Framebuffer rendertargets Supported",
             u"Framebuffer rendertargets Not Supported");
}

void DeriveFromEntryPoints(const std::vector<std::u16string_view>& missing, RenderCaps& caps) {
  auto found = [&missing](std::u16string_view name) {
    return std::find(missing.begin(), missing.end(), name) == missing.end();
  };
  // An entry point counts as found when its name is not in `missing`. vertexBuffers is the only
  // flag that needs both the extension, from ProbeExtensions, and the glGenBuffersARB entry point.
  caps.multisampleRenderBuffers = found(u"glRenderbufferStorageMultisampleEXT");
  caps.multitexture = found(u"glActiveTextureARB");
  caps.vertexBuffers = caps.vertexBuffers && found(u"glGenBuffersARB");
  caps.shaders = found(u"glCreateProgramObjectARB");
}

// Limits whose query is an error on a driver without the feature are read
// only when the feature is there, so no GL error is left behind.
void ProbeLimits(GlApi& gl, std::string_view ext, int version, RenderCaps& caps) {
  if (caps.multitexture) {
    // The driver's count is clamped to 1 through 16; for example, 32 becomes 16 and 0 becomes 1.
    // Without multitexture the count stays at 1.
    caps.textureUnits = std::clamp(Integer(gl, GL_MAX_TEXTURE_UNITS), 1, kMaxTextureUnits);
  }
  GLfloat anisotropy = 0.0f;
  // The anisotropy limit is queried only with the extension or from version 46; otherwise it stays
  // 0, and so does the level.
  if (HasExtension(ext, "GL_EXT_texture_filter_anisotropic") || version >= 46) {
    gl.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
  }
  caps.anisotropyLevel = AnisotropyLevel(anisotropy);
  LogLineNumber(u"Anistropy Levels Supported", static_cast<long long>(caps.anisotropyLevel));
  caps.maxTextureSize = Integer(gl, GL_MAX_TEXTURE_SIZE);
  LogLineNumber(u"Max Texture Size supported", caps.maxTextureSize);
  // Without the extension and below version 31, the rectangle size is not queried and is logged as
  // 0.
  if (HasExtension(ext, "GL_ARB_texture_rectangle") || version >= 31) {
    caps.maxRectangleTextureSize = Integer(gl, GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB);
  }
  LogLineNumber(u"GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB", caps.maxRectangleTextureSize);
}

}  // namespace

float AnisotropyLevel(float driver_max) {
  // The negated test catches 0, negative values and NaN. Otherwise the result is half the maximum,
  // truncated: 16 gives 8 and 3 gives 1.
  if (!(driver_max > 0.0f)) return 0.0f;
  return std::trunc(driver_max * 0.5f);
}

RenderCaps ProbeRenderCaps(GlApi& gl, bool swap_control) {
  RenderCaps caps;
  caps.swapControl = swap_control;
  const std::string_view ext = ExtensionText(gl);
  const char* version_text = gl.GetString(GL_VERSION);
  const int version = ParseGlVersion(version_text ? version_text : "");
  // The element limits are read only from version 12, parsed from GL_VERSION with null read as "".
  if (version >= 12) {
    caps.maxElementsVertices = Integer(gl, GL_MAX_ELEMENTS_VERTICES);
    caps.maxElementsIndices = Integer(gl, GL_MAX_ELEMENTS_INDICES);
  }
  // The order of these calls matters. ProbeExtensions runs first because DeriveFromEntryPoints
  // combines its vertexBuffers flag with the entry point, and DeriveFromEntryPoints runs before
  // ProbeLimits because the multitexture flag decides whether texture units are queried.
  ProbeExtensions(gl, ext, caps);
  DeriveFromEntryPoints(MissingEntryPoints({ext, version, swap_control}), caps);
  ProbeLimits(gl, ext, version, caps);
  return caps;
}

}  // namespace zy
