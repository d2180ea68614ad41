// The frame drawn while no scene renderer is attached: the clear colour,
// then the swap.
#pragma once

#include "platform/gl_surface.hpp"

namespace zy {

struct ClearColor {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

void ApplyClearColor(const ClearColor& color);
void DrawBasicFrame(GLSurface& surface);

}  // namespace zy
