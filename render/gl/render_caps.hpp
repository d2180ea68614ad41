// What the current OpenGL context offers, probed once when the render
// surface is set up. Missing features are logged and leave their flags
// clear; users of an optional entry point check the flag that covers it.
#pragma once

namespace zy {

class GlApi;

struct RenderCaps {
  bool vertexBuffers = false;
  bool textureCompression = false;
  bool framebufferObjects = false;
  bool multitexture = false;
  bool multisampleRenderBuffers = false;
  bool shaders = false;
  bool swapControl = false;  // the window system can set a swap interval
  // Texture units the fixed-function code may touch: the driver's count,
  // at most 16 (the engine's per-unit tables), 1 without multitexture.
  int textureUnits = 1;
  float anisotropyLevel = 0.0f;
  int maxTextureSize = 0;
  int maxRectangleTextureSize = 0;
  int maxElementsVertices = 0;
  int maxElementsIndices = 0;
};

constexpr int kMaxTextureUnits = 16;

// Half the driver's maximum anisotropy, truncated to a whole number.
float AnisotropyLevel(float driver_max);

// Probes the context and logs what it finds. `swap_control` tells whether
// the window system offered a swap interval.
RenderCaps ProbeRenderCaps(GlApi& gl, bool swap_control);

}  // namespace zy
