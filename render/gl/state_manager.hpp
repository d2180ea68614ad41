// ZyStateManager: the one place through which the engine changes GL state.
// It owns the render device and, around its GL state cache, the material,
// lights, fog, projection, screenshot and shader parts, the per-frame statistics,
// the clear colours, the camera and view matrices of the frame and the
// font database. Clocks and folders belong to the engine, which hands them
// to whoever reads them.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "render/font/font_db.hpp"
#include "render/gl/fog_state.hpp"
#include "render/gl/frame_stats.hpp"
#include "render/gl/gl_state_cache.hpp"
#include "render/gl/lighting_state.hpp"
#include "render/gl/material_state.hpp"
#include "render/gl/matrix16.hpp"
#include "render/gl/projection_state.hpp"
#include "render/gl/render_device.hpp"
#include "render/gl/rgba.hpp"
#include "render/gl/screenshot.hpp"
#include "render/mesh/vertex_buffer_db.hpp"
#include "render/shader/shader_db.hpp"

namespace zy {

class InputHandler;  // the engine's; lives as long as the state manager

class ZyStateManager {
 public:
  // Sets the initial GL state on the device's context.
  explicit ZyStateManager(std::unique_ptr<RenderDevice> device);
  virtual ~ZyStateManager() = default;
  ZyStateManager(const ZyStateManager&) = delete;
  ZyStateManager& operator=(const ZyStateManager&) = delete;

  RenderDevice& Device() { return *m_device; }
  GlApi& Gl() { return m_device->Gl(); }
  GlStateCache& Cache() { return m_cache; }
  VertexBufferDB& VertexBuffers() { return m_vertexBuffers; }
  MaterialState& Material() { return m_material; }
  LightingState& Lighting() { return m_lighting; }
  FogState& Fog() { return m_fog; }
  ProjectionState& Projection() { return m_projection; }
  ScreenshotQueue& Screenshots() { return m_screenshots; }
  FrameStats& Stats() { return m_stats; }
  ZyFontDB& Fonts() { return m_fonts; }
  ZyShaderDB& Shaders() { return m_shaders; }

  void SetScreenSize(int width, int height) { m_projection.SetScreenSize(width, height); }
  int ScreenWidth() const { return m_projection.ScreenWidth(); }
  int ScreenHeight() const { return m_projection.ScreenHeight(); }

  // Once per tick, before anything draws.
  void ApplyClearColor(bool previewing);
  // Zeroes the change counters and numbers the frame.
  void BeginFrame();
  uint32_t FrameNumber() const { return m_frameNumber; }
  bool CommitLight(int slot, LightParams& light) {
    return m_lighting.Commit(slot, light, m_frameNumber);
  }

  // The camera's world transform; the view matrix is its inverse.
  void SetCameraTransform(const Matrix16& camera);
  const Matrix16& CameraTransform() const { return m_cameraTransform; }
  void SetViewMatrix(const Matrix16& view) { m_viewMatrix = view; }
  const Matrix16& ViewMatrix() const { return m_viewMatrix; }

  void Projection2D();
  void Projection3D();

  // Stores the interval and hands it to the driver; without swap control
  // it logs and does nothing.
  void SetVsync(uint32_t interval);
  uint32_t SwapInterval() const { return m_swapInterval; }

  // Ends the frame: screenshots from the back buffer, then the swap.
  void PresentFrame();

  // The input handler the menus poll (not owned; null without one).
  void SetInput(InputHandler* input) { m_input = input; }
  InputHandler* Input() const { return m_input; }

  uint32_t colorDepth = 32;
  // The entity whose control events the tick evaluates, -1 for none.
  int64_t controlsTarget = -1;
  // The menus' pointer hold: 0 free, 1 held by a drag, 2 held until
  // released by script.
  uint32_t uiMouseLock = 0;
  bool uiInputFilter = false;  // set: the menus ignore the pointer
  Rgba sceneClearColor{0, 0, 0, 1};
  Rgba previewClearColor{0.1f, 0.1f, 0.3f, 1.0f};

 private:
  void SetInitialGlState();

  std::unique_ptr<RenderDevice> m_device;
  InputHandler* m_input = nullptr;
  FrameStats m_stats;
  GlStateCache m_cache;
  VertexBufferDB m_vertexBuffers;
  MaterialState m_material;
  LightingState m_lighting;
  FogState m_fog;
  ProjectionState m_projection;
  ScreenshotQueue m_screenshots;
  ZyFontDB m_fonts;
  ZyShaderDB m_shaders;
  uint32_t m_frameNumber = 0;
  uint32_t m_swapInterval = 1;  // the driver keeps its own until SetVsync
  Matrix16 m_cameraTransform = kIdentity16;
  Matrix16 m_viewMatrix = kIdentity16;
};

}  // namespace zy
