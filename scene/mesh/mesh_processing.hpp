// Mesh processing that the world and visual commands run: welding normals
// (and tangents, binormals) across a visual, stripping vertex components,
// and choosing and rebasing meshes that share one buffer pair. The GPU side
// of merging lives with the renderer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "scene/mesh/mesh.hpp"

namespace zy {

// Positions closer than this (world units) count as one point.
inline constexpr float kWeldDistance = 0.003f;
// Directions closer than this (degrees) are averaged.
inline constexpr float kWeldAngleDegrees = 30.0f;

// For every pair of vertices of the meshes that have normals: when their
// positions are closer than kWeldDistance and their normals closer than
// kWeldAngleDegrees, both normals become their normalised sum; tangents and
// binormals the same way where both meshes have them. Changed meshes drop
// their buffers so the next prepare uploads the welded vertices.
void WeldNormals(std::span<CZyMesh* const> meshes);

// Rebuild the vertex array without the component; false when the mesh did
// not have it (left unchanged).
bool StripTangentsBinormals(CZyMesh& mesh);
bool StripColour(CZyMesh& mesh);

// Whether any of the material's 16 slots names the texture.
bool MaterialNamesTexture(const ZyMaterial& material, std::u16string_view texture);

// The meshes to merge for a texture, in walk order, each once: a mesh
// whose slot 0 or 1 names the texture and whose format equals the first
// such mesh's, then those of its sub-meshes with that format.
std::vector<CZyMesh*> MeshesToMerge(std::span<CZyMesh* const> meshes, std::u16string_view texture);

// 16-bit when the merged vertex count is below 65535, else 32-bit.
int32_t MergedIndexType(uint64_t vertex_count);
// A copy of the mesh's indices moved up by `first_vertex`, as bytes of
// `type`; the mesh's own list, which drawing from memory reads, stays.
std::vector<uint8_t> RebasedIndexBytes(const CZyIndecie& indices, uint32_t first_vertex,
                                       int32_t type);

}  // namespace zy
