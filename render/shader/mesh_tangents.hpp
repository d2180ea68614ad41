// Tangents (and binormals) for the meshes a shader's tangent hooks ask
// for: built from the positions, normals and one texture coordinate set of
// an indexed triangle mesh, and laid into its vertices where the vertex
// format places them, after the normal.
#pragma once

namespace zy {

class CZyMesh;

enum class TangentResult {
  kPresent,   // the mesh has them already
  kBuiltNow,  // built now: the vertices changed and the buffers must be made again
  kUnable,    // not a mesh they can be built for (left as it was)
};

// `set`: the coordinate set (0, 1 or 2); `binormals`: binormals as well.
TangentResult EnsureMeshTangents(CZyMesh& mesh, int set, bool binormals);

}  // namespace zy
