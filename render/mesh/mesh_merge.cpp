// The GPU side of merging: one pair of the summed sizes, filled mesh by mesh.
#include "render/mesh/mesh_merge.hpp"

#include <vector>

#include "render/gl/state_manager.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/mesh/mesh_processing.hpp"

namespace zy {
namespace {

// Counts are held in 64 bits so that summing many meshes cannot wrap a 32-bit total.
struct MergeTotals {
  size_t vertexBytes = 0;
  uint64_t vertices = 0;
  uint64_t indices = 0;
};

MergeTotals Sum(const std::vector<CZyMesh*>& meshes) {
  MergeTotals totals;
  for (const CZyMesh* mesh : meshes) {
    totals.vertexBytes += size_t(mesh->strideBytes) * size_t(mesh->vertexCount);
    totals.vertices += uint64_t(mesh->vertexCount);
    totals.indices += uint64_t(mesh->indices.Count());
  }
  return totals;
}

// Any type other than kIndexType16 is treated as 4 bytes wide.
size_t IndexWidth(int32_t type) { return type == kIndexType16 ? 2 : 4; }

}  // namespace

size_t MergeMeshBuffers(std::span<CZyMesh* const> candidates, ZyStateManager& state) {
  // Vertex numbers address the shared buffer in strides of the first mesh.
  std::vector<CZyMesh*> meshes;
  for (CZyMesh* mesh : candidates) {
    if (!mesh || !MeshRenderer::Drawable(*mesh)) continue;
    // A mesh whose stride differs from the first accepted one is left out and untouched: strides
    // 32, 32, 24 merge only the first two.
    if (meshes.empty() || mesh->strideBytes == meshes.front()->strideBytes) meshes.push_back(mesh);
  }
  VertexBufferDB& buffers = state.VertexBuffers();
  // Returning 0 here, or after a failed Create, leaves every mesh as it was.
  if (meshes.empty() || !buffers.Available()) return 0;
  const MergeTotals totals = Sum(meshes);
  // The index type follows the total vertex count, since rebased indices reach totals.vertices -
  // 1.
  const int32_t type = MergedIndexType(totals.vertices);
  // Created empty at the summed sizes; the loop below fills it with BufferSubData.
  auto shared = buffers.Create(nullptr, totals.vertexBytes, nullptr,
                               size_t(totals.indices) * IndexWidth(type));
  if (!shared) return 0;
  const VertexBufferPair names = VertexBufferDB::NamesOf(shared.get());
  GlApi& gl = state.Gl();
  gl.BindBuffer(GL_ARRAY_BUFFER, names.vertexBuffer);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, names.indexBuffer);
  size_t vertex_offset = 0;
  size_t index_offset = 0;
  uint32_t first_vertex = 0;
  for (CZyMesh* mesh : meshes) {
    const size_t vertex_bytes = size_t(mesh->strideBytes) * size_t(mesh->vertexCount);
    gl.BufferSubData(GL_ARRAY_BUFFER, GLintptr(vertex_offset), GLsizeiptr(vertex_bytes),
                     mesh->DrawVertices().data());
    // first_vertex is added to each index: with meshes of 100 and 200 vertices, the second mesh's
    // index 0 becomes 100, its range runs from 100 to 300, and its vertices start at byte 100
    // times the stride.
    const std::vector<uint8_t> rebased = RebasedIndexBytes(mesh->indices, first_vertex, type);
    gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(index_offset), GLsizeiptr(rebased.size()),
                     rebased.data());
    // This mesh's data is uploaded above, before DropBuffers lets go of its own buffers and the
    // mesh takes the shared pair.
    mesh->DropBuffers();
    mesh->bufferPair = shared;
    mesh->vertexBuffer = names.vertexBuffer;
    mesh->indexBuffer = names.indexBuffer;
    // index_offset counts bytes into the shared index buffer.
    mesh->drawRange = {true, first_vertex, first_vertex + uint32_t(mesh->vertexCount),
                       index_offset, type};
    vertex_offset += vertex_bytes;
    index_offset += rebased.size();
    first_vertex += uint32_t(mesh->vertexCount);
  }
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  // Tells the cache that both bindings are now 0, so its record matches GL and a later bind is not
  // skipped.
  state.Cache().NoteBuffersUnbound();
  buffers.DeleteReleased();
  return meshes.size();
}

}  // namespace zy
