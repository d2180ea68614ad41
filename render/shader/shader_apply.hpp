// Applying a bound shader before a mesh is drawn with it: its constant
// hooks send the engine's values to their uniforms, in order, then its
// render states go through the state cache.
#pragma once

#include <cstdint>

#include "render/gl/matrix16.hpp"
#include "scene/records/material_color.hpp"

namespace zy {

class CZyMesh;
class GlStateCache;
class ZyShaderDB;
struct ZyShader;

// What the hooks read about the mesh being drawn and the view.
struct ShaderDrawInputs {
  CZyMesh* mesh = nullptr;
  Matrix16 world = kIdentity16;
  Matrix16 view = kIdentity16;
  Point3 cameraPosition;
  MaterialColorValues color;  // the material's effective colours
  int32_t timeOffset = 0;     // a world object's seed value, else 0
};

// `status`: the bind status. With kAlreadyBound the hooks after a
// WORLDMATRIX hook and the render states are skipped (the program still
// holds them from the previous draw). False when a tangent hook had to
// build the mesh's tangents now: the mesh is not drawn in this frame.
bool ApplyShader(ZyShaderDB& shaders, GlStateCache& cache, const ZyShader& shader,
                 const ShaderDrawInputs& in, int status);

}  // namespace zy
