// The entity commands' context for tests that drive time themselves: both
// clocks read 0 and the camera sits at the origin.
#pragma once

#include "base/matrix4.hpp"
#include "scene/entity/entity_commands.hpp"

namespace zy {

inline EntityCommandContext StillEntityCommandContext(ZyEntityWorld& entities,
                                                      ZyVisualDB& visuals) {
  EntityCommandContext context;
  context.entities = &entities;
  context.visuals = &visuals;
  context.frameTimeMs = [] { return 0u; };
  context.nowMs = [] { return 0u; };
  context.camera = [] { return kIdentityMatrix4; };
  return context;
}

}  // namespace zy
