// RenderDevice: OpenGL bound to the window's render surface. It holds the
// GL entry points (a GlApi), probes the context once (capabilities, vendor,
// whether rendering is accelerated) and sets the swap interval. The state
// manager owns it; everything runs on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gl_surface.hpp"
#include "render/gl/gl_api.hpp"
#include "render/gl/render_caps.hpp"

namespace zy {

// Asks the window system for a swap interval; true when it took it.
using SwapIntervalSetter = std::function<bool(int interval)>;

class RenderDevice {
 public:
  RenderDevice(std::unique_ptr<GlApi> gl, SwapIntervalSetter set_swap_interval);
  virtual ~RenderDevice() = default;
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // A device without a window whose GL calls are only recorded: the engine
  // runs on it when it has no surface (tests; the record grows per tick).
  static std::unique_ptr<RenderDevice> Headless();

  // The surface's context must be current. Probes it, logs what it finds;
  // false when there is no context or it renders in software.
  bool InitRenderSurface(GLSurface& surface);

  GlApi& Gl() { return *m_gl; }
  GLSurface* Surface() const { return m_surface; }
  const RenderCaps& Caps() const { return m_caps; }
  // A render target that fails its completeness check turns framebuffer
  // objects off, so that scripts testing the capability fall back.
  void ClearFramebufferObjects() { m_caps.framebufferObjects = false; }
  const std::u16string& Vendor() const { return m_vendor; }
  bool HardwareAccelerated() const { return m_hardwareAccelerated; }

  // nullopt when the driver has no swap control; else whether it took it.
  std::optional<bool> SetSwapInterval(int interval);

 private:
  std::unique_ptr<GlApi> m_gl;
  SwapIntervalSetter m_setSwapInterval;
  GLSurface* m_surface = nullptr;
  RenderCaps m_caps;
  std::u16string m_vendor;
  bool m_hardwareAccelerated = true;
};

}  // namespace zy
