// The view set-up the state manager keeps: screen and shadow-target sizes,
// clip planes, field of view, the level-of-detail basis that follows the
// field of view, and the rotated (portrait) flag; the viewport;
// loading the 2D and 3D projections. Parameters that would divide by zero
// are refused where they are set, and a projection that cannot be built is
// skipped with one log line until it can be built again.
#pragma once

#include <optional>

#include "render/gl/gl_api.hpp"
#include "render/gl/lod_basis.hpp"
#include "render/gl/matrix16.hpp"

namespace zy {

class ProjectionState {
 public:
  explicit ProjectionState(GlApi& gl) : m_gl(gl) {}
  virtual ~ProjectionState() = default;

  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return m_width; }
  int ScreenHeight() const { return m_height; }
  void SetShadowSize(int width, int height);

  // Far alone, or far and near; false (nothing changed) unless 0 < near < far.
  bool SetClipPlanes(float far_plane, std::optional<float> near_plane = std::nullopt);
  float FarClip() const { return m_far; }
  float NearClip() const { return m_near; }
  // False (nothing changed) unless strictly between 0 and 180 degrees; the
  // level-of-detail factors follow a change.
  bool SetFieldOfView(float radians);
  float FieldOfView() const { return m_fov; }
  // The basis takes effect at once, at the current field of view; false
  // (nothing changed) for a negative or non-finite basis. 0 turns it off.
  bool SetLodBasis(float radians) { return m_lodBasis.SetBasis(radians, m_fov); }
  const LodBasis& Lod() const { return m_lodBasis; }
  void SetViewRotated(bool rotated) { m_rotated = rotated; }
  bool ViewRotated() const { return m_rotated; }

  // glViewport over the screen scaled by `scale`.
  void ViewportFull(float scale = 1.0f);
  // One pixel inside the shadow target on every side.
  void ViewportInset();
  // Load the projection matrix, then return to the modelview matrix.
  void Load2D();
  void Load3D();
  // The 3D projection of the current settings (none while it cannot be built).
  std::optional<Matrix16> Perspective() const;
  // The last 3D projection loaded (shaders and picking use it).
  const Matrix16& Projection3D() const { return m_projection3D; }

 private:
  void Load(const std::optional<Matrix16>& projection, const char16_t* what);

  GlApi& m_gl;
  int m_width = 0;
  int m_height = 0;
  int m_shadowWidth = 1024;
  int m_shadowHeight = 1024;
  float m_far = 10000.0f;
  float m_near = 1.0f;
  float m_fov = 1.0471976f;  // 60 degrees
  LodBasis m_lodBasis;
  bool m_rotated = false;
  bool m_refusalLogged = false;
  Matrix16 m_projection3D = kIdentity16;
};

}  // namespace zy
