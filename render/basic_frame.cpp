// Minimal frame: clear and swap.
#include "render/basic_frame.hpp"

#include <epoxy/gl.h>

namespace zy {

void ApplyClearColor(const ClearColor& color) { glClearColor(color.r, color.g, color.b, color.a); }

void DrawBasicFrame(GLSurface& surface) {
  glViewport(0, 0, surface.ClientWidth(), surface.ClientHeight());
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  surface.SwapBuffers();
}

}  // namespace zy
