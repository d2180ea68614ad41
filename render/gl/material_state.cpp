// Material commit: only colours that differ from the last ones sent, and
// never a colour that colour tracking takes from the vertices.
#include "render/gl/material_state.hpp"

namespace zy {

MaterialState::MaterialState(GlApi& gl, FrameStats& stats, GlStateCache& cache)
    : m_gl(gl), m_stats(stats), m_cache(cache) {}

void MaterialState::Commit(const MaterialColors& material) {
  m_cache.SetBlendMode(material.blendMode);
  m_cache.SetAlphaReference(material.alphaReference);
  if (m_locked) return;
  if (material.shininess != m_shininess) {
    m_gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
    m_shininess = material.shininess;
    m_stats.Count(StateKind::kMaterial);
  }
  Send(GL_EMISSION, material.emission, m_emission);
  Send(GL_SPECULAR, material.specular, m_specular);
  Send(GL_AMBIENT, material.ambient, m_ambient);
  Send(GL_DIFFUSE, material.diffuse, m_diffuse);
}

void MaterialState::Lock(const MaterialColors& material) {
  m_locked = false;
  Commit(material);
  m_locked = true;
}

// With ambient-and-diffuse tracking only the emission colour is sent.
bool MaterialState::Tracked(GLenum colour) const {
  if (!m_cache.ColorTracking()) return false;
  switch (m_cache.ColorTrackingMode()) {
    case 0: return colour != GL_EMISSION;
    case 1: return colour == GL_EMISSION;
    case 2: return colour == GL_AMBIENT;
    case 3: return colour == GL_DIFFUSE;
    case 4: return colour == GL_SPECULAR;
    default: return false;
  }
}

void MaterialState::Send(GLenum colour, const Rgba& value, Rgba& cached) {
  if (Tracked(colour) || value == cached) return;
  m_gl.Materialfv(GL_FRONT_AND_BACK, colour, value.data());
  cached = value;
  m_stats.Count(StateKind::kMaterial);
}

}  // namespace zy
