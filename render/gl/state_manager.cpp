// State manager set-up, the per-tick steps and the frame's end.
#include "render/gl/state_manager.hpp"

#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {

// Members are built in declaration order, not the order listed here, so m_device must stay
// declared first and m_stats before m_cache; the parts read the device's caps as they stand at
// this point.
ZyStateManager::ZyStateManager(std::unique_ptr<RenderDevice> device)
    : m_device(std::move(device)),
      m_cache(m_device->Gl(), m_stats, m_device->Caps()),
      m_vertexBuffers(m_device->Gl(), m_cache, m_device->Caps()),
      m_material(m_device->Gl(), m_stats, m_cache),
      m_lighting(m_device->Gl()),
      m_fog(m_device->Gl()),
      m_projection(m_device->Gl()),
      m_shaders(m_device->Gl(), m_device->Caps().shaders) {
  SetInitialGlState();
}

void ZyStateManager::SetInitialGlState() {
  GlApi& gl = Gl();
  gl.Enable(GL_NORMALIZE);
  gl.Enable(GL_TEXTURE_2D);
  gl.ShadeModel(GL_SMOOTH);
  gl.Enable(GL_DEPTH_TEST);
  m_cache.SetDepthFunction(9);  // LEQUAL
  m_cache.SetLighting(true);
  gl.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  gl.ClearColor(0, 0, 0, 0);
  m_lighting.ApplyGlobalAmbient();
  gl.LineWidth(m_cache.LineWidth());
  m_cache.SetShadeMode(3);
  gl.Hint(GL_FOG_HINT, GL_NICEST);
  gl.Fogi(GL_FOG_MODE, GL_LINEAR);
  // Density only matters for the exponential fog modes, not for GL_LINEAR.
  gl.Fogf(GL_FOG_DENSITY, 0.0f);
  if (m_device->Caps().multitexture) {
    // Unit 0 last, so it is the one left selected.
    for (int unit = m_cache.TextureUnits() - 1; unit >= 0; --unit) {
      m_cache.SelectTextureUnit(unit);
      gl.Enable(GL_TEXTURE_2D);
    }
  }
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ZyStateManager::ApplyClearColor(bool previewing) {
  // All four components are sent, so the scene colour keeps whatever alpha SetClearColor left
  // untouched.
  const Rgba& c = previewing ? previewClearColor : sceneClearColor;
  Gl().ClearColor(c[0], c[1], c[2], c[3]);
}

void ZyStateManager::BeginFrame() {
  m_stats.Reset();
  // The first frame is numbered 1, and CommitLight hands this number to the lighting state; the
  // 32-bit counter wraps to 0 after 2^32 frames.
  ++m_frameNumber;
}

void ZyStateManager::SetCameraTransform(const Matrix16& camera) {
  m_cameraTransform = camera;
  // A singular camera yields the identity view, because AffineInverse returns it in that case.
  m_viewMatrix = AffineInverse(camera);
}

// The 2D view draws the user interface in screen units with a fixed
// (identity) view; what it leaves in the colour-tracking state is unknown.
void ZyStateManager::Projection2D() {
  m_cache.SetShadowPassState(0);
  m_cache.ForgetMaterialTracking();
  m_material.ForgetShininess();
  // Projection3D does not restore this, so the view stays identity until SetCameraTransform or
  // SetViewMatrix runs.
  m_viewMatrix = kIdentity16;
  m_projection.Load2D();
}

void ZyStateManager::Projection3D() {
  m_cache.SetLighting(true);
  m_projection.Load3D();
}

void ZyStateManager::SetVsync(uint32_t interval) {
  const std::optional<bool> taken = m_device->SetSwapInterval(static_cast<int>(interval));
  if (!taken) {
    LogLinePair(u"SetVsync swap interval not supported by the driver", FormatUnsigned(interval));
    return;
  }
  // Stored whenever the driver has swap control, even if it refused the value; the log then shows
  // 0 instead of 1.
  m_swapInterval = interval;
  LogLineNumber(u"SetVsync returned value:", *taken ? 1 : 0);
}

void ZyStateManager::PresentFrame() {
  // Runs before SwapBuffers; a headless device has no surface, so only the capture runs.
  m_screenshots.CaptureAll(Gl(), ScreenWidth(), ScreenHeight());
  if (GLSurface* surface = m_device->Surface()) surface->SwapBuffers();
}

}  // namespace zy
