// Light commits with the engine's attenuation: constant 0.7, linear 1/r and
// quadratic 3/r^2 for a light of range r.
#include "render/gl/lighting_state.hpp"

namespace zy {
namespace {

LightParams DefaultLightAt(std::array<float, 4> position, Rgba colour) {
  LightParams light;
  light.position = position;
  light.diffuse = colour;
  // Range 4000 gives linear attenuation 1/4000 = 0.00025 and quadratic 3/16,000,000 = 1.875e-7.
  light.range = 4000.0f;
  return light;
}

}  // namespace

LightingState::LightingState(GlApi& gl)
    : m_gl(gl),
      m_defaultLights{DefaultLightAt({400, 400, 500, 0}, {1, 1, 1, 1}),
                      DefaultLightAt({-400, -100, -100, 0}, {1.0f, 0.7f, 0.4f, 1.0f})} {}

bool LightingState::Commit(int slot, LightParams& light, uint32_t frame) {
  // Because committedFrame starts at kNeverCommitted, a light's first commit applies in any frame
  // but UINT32_MAX.
  if (slot < 0 || slot >= kSlots || light.committedFrame == frame) return false;
  const GLenum id = GL_LIGHT0 + static_cast<GLenum>(slot);
  m_gl.Enable(id);
  // GL transforms the position by the modelview matrix in force at this call, which is why the
  // view matrix must already be loaded.
  m_gl.Lightfv(id, GL_POSITION, light.position.data());
  m_gl.Lightfv(id, GL_DIFFUSE, light.diffuse.data());
  // The diffuse colour also serves as the specular colour.
  m_gl.Lightfv(id, GL_SPECULAR, light.diffuse.data());
  m_gl.Lightfv(id, GL_AMBIENT, light.ambient.data());
  // With a range of 0 or less no attenuation is sent, and the slot keeps whatever factors it last
  // had.
  if (light.range > 0.0f) {
    m_gl.Lightf(id, GL_CONSTANT_ATTENUATION, 0.7f);
    m_gl.Lightf(id, GL_LINEAR_ATTENUATION, 1.0f / light.range);
    m_gl.Lightf(id, GL_QUADRATIC_ATTENUATION, 3.0f / (light.range * light.range));
  }
  m_gl.Lightfv(id, GL_SPOT_DIRECTION, light.spotDirection.data());
  m_gl.Lightf(id, GL_SPOT_CUTOFF, light.spotCutoff);
  light.committedFrame = frame;
  light.changed = false;
  return true;
}

void LightingState::SwitchOff(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  const GLenum id = GL_LIGHT0 + static_cast<GLenum>(slot);
  // The colours are set before disabling, so a slot enabled later without a commit lights with the
  // global ambient only.
  m_gl.Lightfv(id, GL_DIFFUSE, m_globalAmbient.data());
  m_gl.Lightfv(id, GL_AMBIENT, m_globalAmbient.data());
  m_gl.Lightfv(id, GL_SPECULAR, m_globalAmbient.data());
  m_gl.Disable(id);
}

void LightingState::ApplyGlobalAmbient() {
  m_gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, m_globalAmbient.data());
}

}  // namespace zy
