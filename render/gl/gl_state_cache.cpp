// Cached state sets. Each setter returns early on a redundant value, so a
// repeated set issues no GL call and counts no change.
#include "render/gl/gl_state_cache.hpp"

namespace zy {
namespace {

// Codes 7 to 14 map in order onto the table, so code 9 gives kFunctions[2], GL_LEQUAL.
std::optional<GLenum> DepthFunctionOf(int code) {
  static constexpr GLenum kFunctions[] = {GL_NEVER,    GL_LESS,   GL_LEQUAL, GL_EQUAL,
                                          GL_GREATER,  GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  if (code < 7 || code > 14) return std::nullopt;
  return kFunctions[code - 7];
}

std::optional<GLenum> PolygonModeOf(int code) {
  switch (code) {
    case 4: return GL_FILL;
    case 5: return GL_LINE;
    case 6: return GL_POINT;
    default: return std::nullopt;
  }
}

std::optional<GLenum> FaceOf(int code) {
  switch (code) {
    case 1: return GL_FRONT;
    case 2: return GL_BACK;
    case 3: return GL_FRONT_AND_BACK;
    default: return std::nullopt;
  }
}

std::optional<GLenum> TrackedColorOf(int mode) {
  switch (mode) {
    case 0: return GL_AMBIENT_AND_DIFFUSE;
    case 1: return GL_EMISSION;
    case 2: return GL_AMBIENT;
    case 3: return GL_DIFFUSE;
    case 4: return GL_SPECULAR;
    default: return std::nullopt;
  }
}

bool KnownTextureEnvMode(int mode) {
  return mode == GL_ADD || mode == GL_MODULATE || mode == GL_SUBTRACT;
}

}  // namespace

// Without multitexture only unit 0 is usable, whatever textureUnits says. The texture environment
// slots start at kUnset, which equals no GL mode, so the first SetTextureEnvMode on each unit
// always sends.
GlStateCache::GlStateCache(GlApi& gl, FrameStats& stats, const RenderCaps& caps)
    : m_gl(gl),
      m_stats(stats),
      m_units(caps.multitexture ? caps.textureUnits : 1),
      m_multitexture(caps.multitexture),
      m_vertexBuffers(caps.vertexBuffers) {
  m_textureEnv.fill(kUnset);
  // 99 stands for "not yet sent", so the first SetLodBias of any other value on a unit applies.
  // The offsets start at 0.
  m_lodBias.fill(kUnsetBias);
}

void GlStateCache::Switch(GLenum cap, bool on) {
  if (on) {
    m_gl.Enable(cap);
  } else {
    m_gl.Disable(cap);
  }
}

void GlStateCache::SetBlendMode(int mode) {
  // During a shadow pass m_blendMode keeps its old value, so the first set after the pass compares
  // against the mode that was set before it.
  if (m_shadowPass > 0 || mode == m_blendMode) return;
  // Codes outside kBlendNone..kBlendBlt change nothing and count nothing.
  if (mode < kBlendNone || mode > kBlendBlt) return;
  ApplyBlendMode(mode);
  m_blendMode = mode;
  m_stats.Count(StateKind::kBlendMode);
}

void GlStateCache::ApplyBlendMode(int mode) {
  switch (mode) {
    case kBlendNone: m_gl.BlendFunc(GL_ZERO, GL_ZERO); break;
    case kBlendAlpha: m_gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case kBlendAdd: m_gl.BlendFunc(GL_ONE, GL_ONE); break;
    case kBlendInverse: m_gl.BlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR); break;
    default: break;  // BLT keeps the blend function: blending is off
  }
  // Blending is on for ALPHA, ADD and INVERSE. NONE and BLT switch it off.
  const bool blending = mode == kBlendAlpha || mode == kBlendAdd || mode == kBlendInverse;
  Switch(GL_BLEND, blending);
  // ALPHA and BLT cut out transparent texels with the alpha test. The other modes switch it off
  // through the cached setter, which counts that change separately.
  SetAlphaTest(mode == kBlendAlpha || mode == kBlendBlt);
}

void GlStateCache::SetAlphaTest(bool on) {
  if (on == m_alphaTest) return;
  Switch(GL_ALPHA_TEST, on);
  m_alphaTest = on;
  m_stats.Count(StateKind::kAlphaTest);
}

void GlStateCache::SetAlphaReference(float alpha) {
  // While the alpha test is off the value is not stored, so the first set after it turns on always
  // sends.
  if (!m_alphaTest || alpha == m_alphaReference) return;
  // Fragments pass when their alpha is above 1 - alpha: 0.25 gives a reference of 0.75.
  m_gl.AlphaFunc(GL_GREATER, 1.0f - alpha);
  m_alphaReference = alpha;
  m_stats.Count(StateKind::kAlphaReference);
}

void GlStateCache::SetAlphaToCoverage(int value) {
  // Any value other than 1 means off (2 -> off). After ForgetMaterialTracking the cached value is
  // kUnset, so either 0 or 1 sends.
  const int on = value == 1 ? 1 : 0;
  if (on == m_alphaToCoverage) return;
  Switch(GL_SAMPLE_ALPHA_TO_COVERAGE, on == 1);
  m_alphaToCoverage = on;
  m_stats.Count(StateKind::kAlphaToCoverage);
}

void GlStateCache::SetLineWidth(float width) {
  if (width == m_lineWidth) return;
  m_gl.LineWidth(width);
  m_lineWidth = width;
  m_stats.Count(StateKind::kLineWidth);
}

void GlStateCache::EnableColorTracking(int on) {
  // Unlike alpha to coverage, a value other than 0 or 1 is ignored rather than taken as off.
  if ((on != 0 && on != 1) || on == m_colorTracking) return;
  Switch(GL_COLOR_MATERIAL, on == 1);
  m_colorTracking = on;
  m_stats.Count(StateKind::kColorTracking);
}

void GlStateCache::SetColorTrackingMode(int mode) {
  const std::optional<GLenum> tracked = TrackedColorOf(mode);
  if (!tracked || mode == m_colorTrackingMode) return;
  m_gl.ColorMaterial(GL_FRONT_AND_BACK, *tracked);
  m_colorTrackingMode = mode;
  m_stats.Count(StateKind::kColorTrackingMode);
}

void GlStateCache::SetShadeMode(int mode) {
  // Mode 2 gives flat and filled, 3 smooth and filled, 4 flat lines. The fill only touches front
  // faces; back faces follow SetBackPolygonMode. The start value 3 matches GL's smooth, filled
  // default, so a first set of 3 sends nothing.
  if (mode < 2 || mode > 4 || mode == m_shadeMode) return;
  m_gl.ShadeModel(mode == 3 ? GL_SMOOTH : GL_FLAT);
  m_gl.PolygonMode(GL_FRONT, mode == 4 ? GL_LINE : GL_FILL);
  m_shadeMode = mode;
  m_stats.Count(StateKind::kShadeMode);
}

void GlStateCache::SetDepthFunction(int code) {
  const std::optional<GLenum> function = DepthFunctionOf(code);
  if (!function || code == m_depthFunction) return;
  m_gl.DepthFunc(*function);
  m_depthFunction = code;
  m_stats.Count(StateKind::kDepthFunction);
}

void GlStateCache::SetBackPolygonMode(int code) {
  const std::optional<GLenum> mode = PolygonModeOf(code);
  if (!mode || code == m_backPolygonMode) return;
  m_gl.PolygonMode(GL_BACK, *mode);
  m_backPolygonMode = code;
  m_stats.Count(StateKind::kBackPolygonMode);
}

void GlStateCache::SetCullFace(int code) {
  const std::optional<GLenum> face = FaceOf(code);
  if (!face || code == m_cullFace) return;
  m_gl.CullFace(*face);
  m_cullFace = code;
  m_stats.Count(StateKind::kCullFace);
}

void GlStateCache::SetLighting(bool on) {
  if (on == m_lighting) return;
  Switch(GL_LIGHTING, on);
  m_lighting = on;
  m_stats.Count(StateKind::kLighting);
}

// Without multitexture the context may lack glActiveTexture: unit 0 is the
// only unit and is never selected explicitly.
void GlStateCache::SelectTextureUnit(int unit) {
  if (!ValidUnit(unit) || !m_multitexture || unit == m_activeUnit) return;
  // Unit 2 selects GL_TEXTURE0 + 2.
  m_gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  m_activeUnit = unit;
  m_stats.Count(StateKind::kTextureUnit);
}

void GlStateCache::SetTextureEnvMode(int unit, int mode) {
  // Modes are GL enum values, compared with the value cached for that unit.
  if (!ValidUnit(unit) || !KnownTextureEnvMode(mode) || mode == m_textureEnv[unit]) return;
  // The unit is selected before the TexEnvi calls, because those calls act on the active unit.
  SelectTextureUnit(unit);
  ApplyTextureEnvMode(mode);
  m_textureEnv[unit] = mode;
  m_stats.Count(StateKind::kTextureEnvMode);
}

// GL_SUBTRACT is a combiner function, not a texture environment mode: the
// subtraction (texture minus previous) goes through the combine mode, with
// alpha modulated as GL_ADD does it.
void GlStateCache::ApplyTextureEnvMode(int mode) {
  if (mode != GL_SUBTRACT) {
    m_gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    return;
  }
  m_gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  m_gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_SUBTRACT);
  m_gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
}

void GlStateCache::SetLodBias(int unit, float bias) {
  if (!ValidUnit(unit) || bias == m_lodBias[unit]) return;
  SelectTextureUnit(unit);
  // GL gets the sum: offset 0.5 and bias -1 send -0.5.
  m_gl.TexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, m_lodOffset[unit] + bias);
  m_lodBias[unit] = bias;
  m_stats.Count(StateKind::kLodBias);
}

void GlStateCache::SetLodBiasOffset(int unit, float offset) {
  if (!ValidUnit(unit) || offset == m_lodOffset[unit]) return;
  m_lodOffset[unit] = offset;
  // Sends nothing. It only makes the cached bias stale.
  m_lodBias[unit] = kUnsetBias;  // the next bias set applies the new sum
}

void GlStateCache::BindTexture(int unit, GLuint texture) {
  // An empty slot (std::nullopt) differs from every name, so after a ForgetTexture, or at start,
  // even a bind of 0 goes through.
  if (!ValidUnit(unit) || m_texture[unit] == texture) return;
  SelectTextureUnit(unit);
  m_gl.BindTexture(GL_TEXTURE_2D, texture);
  m_texture[unit] = texture;
  m_stats.Count(StateKind::kTexture);
}

void GlStateCache::ForgetTexture(GLuint texture) {
  for (auto& bound : m_texture) {
    if (bound == texture) bound.reset();
  }
}

bool GlStateCache::BindVertexBuffer(GLuint vertex_buffer, GLuint index_buffer) {
  // Only the vertex buffer is compared. The index buffer is bound together with it, so a new index
  // buffer alone is not sent.
  if (!m_vertexBuffers || vertex_buffer == m_vertexBuffer) return false;
  m_gl.BindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
  m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
  m_vertexBuffer = vertex_buffer;
  m_stats.Count(StateKind::kVertexBuffer);
  return true;
}

void GlStateCache::ForgetVertexBuffer(GLuint vertex_buffer) {
  // 0 in the cache means "none known bound", so the next BindVertexBuffer of a reused name
  // applies.
  if (vertex_buffer == m_vertexBuffer) m_vertexBuffer = 0;
}

void GlStateCache::ForgetMaterialTracking() {
  // kUnset matches neither 0 nor 1, so the next sets apply. Until then ColorTracking() reports
  // off, and MaterialState sends every colour.
  m_colorTracking = kUnset;
  m_colorTrackingMode = kUnset;
  m_alphaToCoverage = kUnset;
}

}  // namespace zy
