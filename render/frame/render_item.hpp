// One mesh queued for drawing in this frame: what to draw, where, with which
// colour, how far from the camera, and the links of the bucket it sits in.
// Items live in the RenderItemPool and are reused every frame.
#pragma once

#include <cstdint>

#include "render/gl/matrix16.hpp"
#include "scene/records/material_color.hpp"

namespace zy {

class CZyMesh;

struct RenderItem {
  CZyMesh* mesh = nullptr;
  Matrix16 world = kIdentity16;
  // A copy of the mesh material's effective colour, changed by distance
  // fade and cross-fade; what the draw commits.
  MaterialColorValues color;
  float distance = 0.0f;
  int blendMode = 0;  // 0 NONE and 4 BLT are opaque
  int renderOrderHint = 0;
  int32_t timeOffset = 0;  // a world object's seed value, for shader hooks
  RenderItem* previous = nullptr;
  RenderItem* next = nullptr;

  bool Opaque() const { return blendMode == 0 || blendMode == 4; }
};

}  // namespace zy
