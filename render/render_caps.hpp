// What the current OpenGL context can do, as the engine publishes it to
// scripts. Needs a current context.
#pragma once

#include <string>

namespace zy {

struct RenderCaps {
  bool renderTargets = false;  // frame buffer objects
  bool shaders = false;        // shader objects
  bool multiSample = false;    // multisampled frame buffers with blits
  int maxTextureSize = 0;
  std::u16string vendor;
};

// True when a context is current and answers.
bool GLAvailable();
RenderCaps ProbeRenderCaps();

}  // namespace zy
