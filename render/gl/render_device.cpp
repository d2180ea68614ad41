// Render surface set-up: the probe, the vendor and the rendering verdict.
#include "render/gl/render_device.hpp"

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "render/gl/recording_gl_api.hpp"
#include "render/gl/renderer_check.hpp"

namespace zy {

RenderDevice::RenderDevice(std::unique_ptr<GlApi> gl, SwapIntervalSetter set_swap_interval)
    : m_gl(std::move(gl)), m_setSwapInterval(std::move(set_swap_interval)) {}

std::unique_ptr<RenderDevice> RenderDevice::Headless() {
  return std::make_unique<RenderDevice>(std::make_unique<RecordingGlApi>(), nullptr);
}

bool RenderDevice::InitRenderSurface(GLSurface& surface) {
  m_surface = &surface;
  if (!m_gl->GetString(GL_VERSION)) {
    LogLine(u"InitRenderSurface:no current OpenGL context");
    return false;
  }
  LogLine(u"InitRenderSurface:Success");
  // The window already asked for interval 0 (the frame limiter paces
  // frames); asking again tells whether the driver has swap control.
  const bool swap_control = m_setSwapInterval && m_setSwapInterval(0);
  m_caps = ProbeRenderCaps(*m_gl, swap_control);
  const char* vendor = m_gl->GetString(GL_VENDOR);
  m_vendor = vendor ? Utf8ToUtf16(vendor) : u"";
  LogLine(m_vendor);
  LogLine(u"Accelleration Type");
  const char* renderer = m_gl->GetString(GL_RENDERER);
  const SurfaceVerdict verdict = JudgePixelFormat(OriginOfRenderer(renderer ? renderer : ""));
  if (!verdict.logLine.empty()) LogLine(verdict.logLine);
  m_hardwareAccelerated = verdict.accepted;
  return verdict.accepted;
}

std::optional<bool> RenderDevice::SetSwapInterval(int interval) {
  if (!m_caps.swapControl || !m_setSwapInterval) return std::nullopt;
  return m_setSwapInterval(interval);
}

}  // namespace zy
