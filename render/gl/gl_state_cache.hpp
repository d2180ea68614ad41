// The cache of fixed-function GL state: each set turns into GL calls only
// when the value differs from the last one set, and each real change is
// counted in the frame statistics. Codes are the engine's script codes
// (blend modes, GL state values); unknown codes change nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "render/gl/frame_stats.hpp"
#include "render/gl/gl_api.hpp"
#include "render/gl/render_caps.hpp"

namespace zy {

enum BlendModeCode { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2, kBlendInverse = 3, kBlendBlt = 4 };

class GlStateCache {
 public:
  GlStateCache(GlApi& gl, FrameStats& stats, const RenderCaps& caps);
  virtual ~GlStateCache() = default;

  // Ignored while the shadow pass state is above 0.
  void SetBlendMode(int mode);
  // glAlphaFunc(GREATER, 1 - alpha); only while alpha testing is on.
  void SetAlphaReference(float alpha);
  void SetAlphaToCoverage(int value);  // 1 on, anything else off
  void SetLineWidth(float width);
  void EnableColorTracking(int on);    // 0 off, 1 on
  void SetColorTrackingMode(int mode); // 0 ambient+diffuse, 1 emission, 2 ambient, 3 diffuse, 4 specular
  void SetShadeMode(int mode);         // 2 flat, 3 smooth, 4 flat wireframe
  void SetDepthFunction(int code);     // 7 NEVER .. 14 ALWAYS
  void SetBackPolygonMode(int code);   // 4 FILL, 5 LINES, 6 POINTS
  void SetCullFace(int code);          // 1 FRONT, 2 BACK, 3 FRONT_AND_BACK
  void SetLighting(bool on);

  // Units beyond the usable count (RenderCaps::textureUnits) are ignored.
  void SelectTextureUnit(int unit);
  void SetTextureEnvMode(int unit, int mode);  // GL_ADD, GL_MODULATE or GL_SUBTRACT
  void SetLodBias(int unit, float bias);
  void SetLodBiasOffset(int unit, float offset);
  void BindTexture(int unit, GLuint texture);
  // A deleted texture's name can come back from the driver for a new
  // texture: every unit that held it binds again on its next set.
  void ForgetTexture(GLuint texture);
  // Binds the pair unless its vertex buffer is the one bound; true when it
  // bound (callers then point their client arrays into it).
  bool BindVertexBuffer(GLuint vertex_buffer, GLuint index_buffer);
  GLuint BoundVertexBuffer() const { return m_vertexBuffer; }
  // A deleted buffer's name can come back from the driver: the next bind of
  // that name must apply.
  void ForgetVertexBuffer(GLuint vertex_buffer);
  // Buffer code that bound and unbound behind the cache's back left 0 bound.
  void NoteBuffersUnbound() { m_vertexBuffer = 0; }

  void SetShadowPassState(int8_t state) { m_shadowPass = state; }
  int8_t ShadowPassState() const { return m_shadowPass; }
  // The 2D pass changes colour tracking and alpha to coverage behind the
  // cache's back: the next sets of these always apply.
  void ForgetMaterialTracking();

  int BlendMode() const { return m_blendMode; }
  bool AlphaTest() const { return m_alphaTest; }
  bool ColorTracking() const { return m_colorTracking == 1; }
  int ColorTrackingMode() const { return m_colorTrackingMode; }
  float LineWidth() const { return m_lineWidth; }
  int TextureUnits() const { return m_units; }

 private:
  static constexpr int kUnset = -1;
  static constexpr float kUnsetBias = 99.0f;

  bool ValidUnit(int unit) const { return unit >= 0 && unit < m_units; }
  void Switch(GLenum cap, bool on);
  void ApplyBlendMode(int mode);
  void SetAlphaTest(bool on);
  void ApplyTextureEnvMode(int mode);

  GlApi& m_gl;
  FrameStats& m_stats;
  const int m_units;
  const bool m_multitexture;
  const bool m_vertexBuffers;

  int m_blendMode = kBlendNone;
  bool m_alphaTest = false;
  float m_alphaReference = kUnsetBias;
  int m_alphaToCoverage = 0;
  float m_lineWidth = 1.0f;
  int m_colorTracking = 0;
  int m_colorTrackingMode = 0;
  int m_shadeMode = 3;
  int m_depthFunction = kUnset;
  int m_backPolygonMode = kUnset;
  int m_cullFace = kUnset;
  bool m_lighting = false;
  int m_activeUnit = kUnset;
  std::array<int, kMaxTextureUnits> m_textureEnv;
  std::array<float, kMaxTextureUnits> m_lodBias;
  std::array<float, kMaxTextureUnits> m_lodOffset{};
  std::array<std::optional<GLuint>, kMaxTextureUnits> m_texture{};
  GLuint m_vertexBuffer = 0;
  int8_t m_shadowPass = 0;
};

}  // namespace zy
