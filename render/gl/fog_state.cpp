// Fog switches: off keeps density 0 so nothing fogs even if GL_FOG leaks on.
#include "render/gl/fog_state.hpp"

namespace zy {

void FogState::SetParameters(float r, float g, float b, float start, float end) {
  m_color = {r, g, b, m_color[3]};
  m_start = start;
  m_end = end;
  m_gl.Fogfv(GL_FOG_COLOR, m_color.data());
  m_gl.Fogf(GL_FOG_START, start);
  m_gl.Fogf(GL_FOG_END, end);
  m_gl.Fogf(GL_FOG_DENSITY, 1.0f);
}

void FogState::On() {
  if (m_on) return;
  m_gl.Fogf(GL_FOG_DENSITY, 1.0f);
  m_gl.Enable(GL_FOG);
  m_on = true;
}

void FogState::Off() {
  if (!m_on) return;
  m_gl.Disable(GL_FOG);
  m_gl.Fogf(GL_FOG_DENSITY, 0.0f);
  m_on = false;
}

}  // namespace zy
