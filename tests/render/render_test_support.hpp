// Shared helpers of the render tests: log capture, and a render device set
// up on a recording GL that answers the probe like a described driver, with
// a surface that counts its swaps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gl_surface.hpp"
#include "platform/log.hpp"
#include "render/gl/recording_gl_api.hpp"
#include "render/gl/render_device.hpp"
#include "support/captured_log.hpp"

namespace zy::testing {

using RenderLog = CapturedLog;

// What the recording GL answers to the capability probe.
struct FakeDriver {
  std::string extensions =
      "GL_ARB_multitexture GL_ARB_vertex_buffer_object GL_ARB_texture_compression "
      "GL_EXT_framebuffer_object GL_ARB_shader_objects GL_ARB_vertex_shader "
      "GL_EXT_framebuffer_multisample GL_EXT_framebuffer_blit "
      "GL_EXT_texture_filter_anisotropic";
  std::string version = "2.1 Test";
  std::string vendor = "Test Vendor, Inc.";
  std::string renderer = "Test GPU";
  int textureUnits = 8;
  float maxAnisotropy = 16.0f;
  int maxTextureSize = 4096;
  bool swapControl = false;
};

class FakeSurface : public GLSurface {
 public:
  void SwapBuffers() override { ++swaps; }
  int ClientWidth() const override { return width; }
  int ClientHeight() const override { return height; }
  int swaps = 0;
  int width = 640;
  int height = 480;
};

inline std::unique_ptr<RecordingGlApi> MakeDriverGl(const FakeDriver& driver) {
  auto gl = std::make_unique<RecordingGlApi>();
  gl->strings[GL_EXTENSIONS] = driver.extensions;
  gl->strings[GL_VERSION] = driver.version;
  gl->strings[GL_VENDOR] = driver.vendor;
  gl->strings[GL_RENDERER] = driver.renderer;
  gl->integers[GL_MAX_TEXTURE_UNITS] = driver.textureUnits;
  gl->integers[GL_MAX_TEXTURE_SIZE] = driver.maxTextureSize;
  gl->floats[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = driver.maxAnisotropy;
  return gl;
}

// A device after InitRenderSurface on a fake driver. The GL, the surface
// and the swap intervals the driver received stay reachable after the
// device has been handed on; the object itself must stay in place.
struct FakeDevice {
  explicit FakeDevice(const FakeDriver& driver = {}) {
    auto owned_gl = MakeDriverGl(driver);
    gl = owned_gl.get();
    const bool swap_control = driver.swapControl;
    device = std::make_unique<RenderDevice>(std::move(owned_gl), [this, swap_control](int interval) {
      swapIntervals.push_back(interval);
      return swap_control;
    });
    initialized = device->InitRenderSurface(surface);
    gl->calls.clear();
    swapIntervals.clear();
  }

  RecordingGlApi* gl = nullptr;
  FakeSurface surface;
  std::vector<int> swapIntervals;
  std::unique_ptr<RenderDevice> device;
  bool initialized = false;
};

}  // namespace zy::testing
