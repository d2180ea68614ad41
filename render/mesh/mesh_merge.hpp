// Merging meshes into one shared buffer pair, so many small meshes that
// share a texture draw from one binding with range draws. Which meshes
// qualify is decided in scene/mesh/mesh_processing.hpp.
#pragma once

#include <cstddef>
#include <span>

namespace zy {

class CZyMesh;
class ZyStateManager;

// Uploads every drawable mesh, in order, into one new pair: its vertices at
// the running offset, a copy of its indices moved up by its first vertex.
// Each mesh lets go of its own pair and draws its range of the shared one.
// Returns how many meshes were merged (0: nothing was, or buffers failed).
size_t MergeMeshBuffers(std::span<CZyMesh* const> meshes, ZyStateManager& state);

}  // namespace zy
