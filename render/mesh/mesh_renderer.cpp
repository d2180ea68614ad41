// MeshRenderer: preparing (textures, buffer pairs) and drawing. The client
// array set-up is in mesh_client_arrays.cpp.
#include "render/mesh/mesh_renderer.hpp"

#include "render/gl/state_manager.hpp"
#include "render/mesh/material_textures.hpp"
#include "render/texture/texture_db.hpp"
#include "scene/mesh/mesh.hpp"

namespace zy {

MeshRenderer::MeshRenderer(ZyStateManager& state, ZyTextureDB& textures)
    : m_state(state), m_textures(textures), m_texCoordUnits(state.Device().Caps().textureUnits) {}

MeshRenderer::~MeshRenderer() = default;

VertexBufferDB& MeshRenderer::VertexBuffers() { return m_state.VertexBuffers(); }

bool MeshRenderer::Drawable(const CZyMesh& mesh) {
  if (!mesh.format || !mesh.material || mesh.vertexCount <= 0) return false;
  if (mesh.strideBytes < mesh.format->stride * 4) return false;
  const uint64_t bytes = uint64_t(mesh.strideBytes) * uint64_t(mesh.vertexCount);
  return bytes <= uint64_t(mesh.DrawVertices().size()) * sizeof(float);
}

// Without buffer objects, or for a mesh whose counts do not fit its arrays,
// there is nothing to build: such meshes are prepared as they are.
void MeshRenderer::Prepare(CZyMesh& mesh) {
  VertexBuffers().DeleteReleased();
  if (mesh.prepared) return;
  if (mesh.material) LoadMaterialTextures(*mesh.material, m_textures);
  const bool builds = mesh.bufferMode == kBufferModeGpu && mesh.vertexBuffer == 0 &&
                      VertexBuffers().Available() && Drawable(mesh);
  mesh.prepared = builds ? CreateBufferPair(mesh) : true;
}

void MeshRenderer::PrepareAll(CZyMesh& mesh) {
  Prepare(mesh);
  for (auto& sub : mesh.subMeshes) PrepareAll(*sub);
}

bool MeshRenderer::CreateBufferPair(CZyMesh& mesh) {
  VertexBufferDB& buffers = VertexBuffers();
  if (!buffers.Available() || !Drawable(mesh)) return false;
  if (mesh.bufferPair || mesh.vertexBuffer != 0) {
    mesh.DropBuffers();
    buffers.DeleteReleased();
  }
  const size_t vertex_bytes = size_t(mesh.strideBytes) * size_t(mesh.vertexCount);
  auto pair = buffers.Create(mesh.DrawVertices().data(), vertex_bytes, mesh.indices.Data(),
                             mesh.indices.ByteSize());
  if (!pair) return false;
  const VertexBufferPair names = VertexBufferDB::NamesOf(pair.get());
  mesh.bufferPair = std::move(pair);
  mesh.vertexBuffer = names.vertexBuffer;
  mesh.indexBuffer = names.indexBuffer;
  return true;
}

// Consecutive meshes of one buffer pair keep the client arrays the first
// one set: the binding only changes, and the arrays are only set, when
// the pair differs.
void MeshRenderer::Bind(CZyMesh& mesh) {
  if (!mesh.prepared) Prepare(mesh);
  VertexBuffers().DeleteReleased();
  if (!Drawable(mesh)) return;
  GlStateCache& cache = m_state.Cache();
  if (mesh.vertexBuffer != 0) {
    m_clientMesh = nullptr;
    if (cache.BindVertexBuffer(mesh.vertexBuffer, mesh.indexBuffer)) SetClientArrays(mesh, nullptr);
    return;
  }
  cache.BindVertexBuffer(0, 0);
  m_clientMesh = &mesh;
  SetClientArrays(mesh, reinterpret_cast<const uint8_t*>(mesh.DrawVertices().data()));
}

bool MeshRenderer::IsBound(const CZyMesh& mesh) {
  const GLuint bound = m_state.Cache().BoundVertexBuffer();
  if (mesh.vertexBuffer != 0) return bound == mesh.vertexBuffer;
  return bound == 0 && m_clientMesh == &mesh;
}

void MeshRenderer::Draw(CZyMesh& mesh) {
  if (!Drawable(mesh)) return;
  if (!IsBound(mesh)) Bind(mesh);
  if (mesh.format->primitiveKind == kPrimitiveTriangles) DrawTriangles(mesh);
  if (mesh.format->primitiveKind == kPrimitiveStrip) DrawStrip(mesh);
}

void MeshRenderer::DrawTriangles(const CZyMesh& mesh) {
  const GLsizei count = mesh.indices.Count();
  if (count == 0) return;
  GlApi& gl = m_state.Gl();
  const DrawRange& range = mesh.drawRange;
  if (mesh.vertexBuffer != 0 && range.set) {
    gl.DrawRangeElements(GL_TRIANGLES, range.firstVertex, range.lastVertex, count,
                         GLenum(range.indexType),
                         reinterpret_cast<const void*>(range.indexByteOffset));
  } else if (mesh.vertexBuffer != 0) {
    gl.DrawElements(GL_TRIANGLES, count, GLenum(mesh.indices.type), nullptr);
  } else {
    gl.DrawElements(GL_TRIANGLES, count, GLenum(mesh.indices.type), mesh.indices.Data());
  }
  m_state.Stats().triangles += uint32_t(count);
}

// A strip merged into a shared pair starts at its first vertex there.
void MeshRenderer::DrawStrip(const CZyMesh& mesh) {
  const bool in_shared_pair = mesh.vertexBuffer != 0 && mesh.drawRange.set;
  const GLint first = in_shared_pair ? GLint(mesh.drawRange.firstVertex) : 0;
  m_state.Gl().DrawArrays(GL_TRIANGLE_STRIP, first, mesh.vertexCount);
  if (mesh.vertexCount > 2) m_state.Stats().triangles += uint32_t(mesh.vertexCount - 2);
}

}  // namespace zy
