// Viewport and projection loading.
#include "render/gl/projection_state.hpp"

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "render/gl/projection.hpp"

namespace zy {

void ProjectionState::SetScreenSize(int width, int height) {
  // Stored without checks. A size with no area is refused only when a projection is loaded.
  m_width = width;
  m_height = height;
}

void ProjectionState::SetShadowSize(int width, int height) {
  m_shadowWidth = width;
  m_shadowHeight = height;
}

bool ProjectionState::SetClipPlanes(float far_plane, std::optional<float> near_plane) {
  // Without a near plane the current one is kept. A refused pair leaves both planes unchanged.
  const float near_value = near_plane.value_or(m_near);
  if (!ValidClipPlanes(near_value, far_plane)) return false;
  m_far = far_plane;
  m_near = near_value;
  return true;
}

bool ProjectionState::SetFieldOfView(float radians) {
  if (!ValidFieldOfView(radians)) return false;
  m_fov = radians;
  // The level-of-detail factors follow every accepted field of view.
  m_lodBasis.FieldOfViewChanged(m_fov);
  return true;
}

void ProjectionState::ViewportFull(float scale) {
  // The scale multiplies the stored size: 1920x1080 at 0.5 gives a 960x540 viewport.
  m_gl.Viewport(0, 0, static_cast<GLsizei>(float(m_width) * scale),
                static_cast<GLsizei>(float(m_height) * scale));
}

void ProjectionState::ViewportInset() {
  // Leaves a one-pixel border: a 512-pixel shadow size gives 510 pixels from (1, 1).
  m_gl.Viewport(1, 1, m_shadowWidth - 2, m_shadowHeight - 2);
}

void ProjectionState::Load2D() { Load(OrthoMatrix(m_width, m_height, m_rotated), u"Projection2D"); }

std::optional<Matrix16> ProjectionState::Perspective() const {
  return PerspectiveMatrix({m_fov, m_near, m_far, m_width, m_height, m_rotated});
}

void ProjectionState::Load3D() {
  const std::optional<Matrix16> projection = Perspective();
  // When refused, m_projection3D keeps the last valid matrix.
  if (projection) m_projection3D = *projection;
  Load(projection, u"Projection3D");
}

// Planes and field of view are checked when set, so a refusal here comes
// from the screen size (a window with no area); it is logged once.
void ProjectionState::Load(const std::optional<Matrix16>& projection, const char16_t* what) {
  if (!projection) {
    if (!m_refusalLogged) {
      LogLinePair(std::u16string(what) + u" would divide by zero, screen size",
                  FormatInt(m_width) + u"x" + FormatInt(m_height));
    }
    // Only the first refusal in a row logs. The success path clears the flag so a later run logs
    // again.
    m_refusalLogged = true;
    return;
  }
  m_refusalLogged = false;
  m_gl.MatrixMode(GL_PROJECTION);
  m_gl.LoadMatrixf(projection->data());
  // The mode goes back to modelview, so callers can assume modelview after any Load.
  m_gl.MatrixMode(GL_MODELVIEW);
}

}  // namespace zy
