// VertexBufferDB: every GPU buffer pair (vertex buffer, index buffer) the
// meshes draw from, filed by "v_handle" and "i_handle" in 2000 buckets. A
// mesh holds its pair through a shared handle (merged meshes share one);
// when the last handle goes, on whatever thread, the pair is queued and the
// main thread deletes its buffers at its next DeleteReleased. The state
// manager owns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/keyed_table.hpp"
#include "render/gl/gl_api.hpp"
#include "render/gl/render_caps.hpp"
#include "scene/mesh/mesh.hpp"

namespace zy {

class GlStateCache;

struct VertexBufferPair {
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  uint64_t serial = 0;  // tells a pair from a later one the driver gave the same names
};

class VertexBufferDB {
 public:
  static constexpr uint32_t kBuckets = 2000;
  static constexpr size_t kVertexKey = 0;
  static constexpr size_t kIndexKey = 1;

  VertexBufferDB(GlApi& gl, GlStateCache& cache, const RenderCaps& caps);
  // Frees the records without GL calls: at shutdown the window's context,
  // and every buffer in it, is already gone. DeleteAll deletes them while
  // a context is current.
  ~VertexBufferDB();
  VertexBufferDB(const VertexBufferDB&) = delete;
  VertexBufferDB& operator=(const VertexBufferDB&) = delete;

  // Whether the device has buffer objects at all.
  bool Available() const { return m_caps.vertexBuffers; }

  // Main thread. Generates, fills (null data: sized and empty, filled later)
  // and unbinds both buffers, and files the pair. Null when the device has
  // no buffer objects or a generation yields 0 (logged).
  std::shared_ptr<MeshBufferPair> Create(const void* vertices, size_t vertex_bytes,
                                         const void* indices, size_t index_bytes);
  // The names behind a handle made here (zeros for any other).
  static VertexBufferPair NamesOf(const MeshBufferPair* handle);

  std::optional<VertexBufferPair> FindByVertexBuffer(GLuint buffer) const;
  std::optional<VertexBufferPair> FindByIndexBuffer(GLuint buffer) const;
  size_t Count() const { return m_table.Size(); }

  // Main thread: deletes the pairs no mesh holds any more.
  void DeleteReleased();
  // Main thread, context current: deletes every pair's buffers now; meshes
  // still holding one must drop it.
  void DeleteAll();

  class ReleaseList;

 private:
  GLuint GenerateAndFill(GLenum target, const void* data, size_t bytes);
  void DeleteBuffers(const VertexBufferPair& pair);

  GlApi& m_gl;
  GlStateCache& m_cache;
  const RenderCaps& m_caps;
  ZyKeyedTable<VertexBufferPair> m_table;
  std::shared_ptr<ReleaseList> m_released;
  uint64_t m_nextSerial = 1;
};

}  // namespace zy
