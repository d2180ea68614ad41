// One assimp triangle mesh -> the geometry of a CZyMesh in the engine's
// vertex layout: position, normal, colour when the model has vertex
// colours, one texture coordinate set when it has coordinates. The
// material is left to the material builder.
#pragma once

#include <memory>

#include <assimp/mesh.h>

#include "scene/mesh/mesh.hpp"

namespace zy {

// Below this many vertices the indices are 16-bit.
inline constexpr unsigned kMaxVerticesFor16BitIndices = 65535;

// Positions are multiplied by `scale`. `flip_winding` reverses every
// triangle, for a mesh placed by a mirroring frame. nullptr when the mesh
// has no vertices or no triangles.
std::unique_ptr<CZyMesh> BuildMeshGeometry(const aiMesh& mesh, float scale, bool flip_winding);

}  // namespace zy
