// CZyMesh: the drawable geometry of a node: an interleaved float vertex
// array described by a CZyVertex format, a CZyIndecie index list, one
// material, bounds and the coarser levels of detail as sub-meshes. Records
// only: preparing, binding and drawing (GL) live with the renderer. Nodes
// hold meshes through std::shared_ptr so geometry an entity still draws
// outlives the visual it was loaded with.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/file_io.hpp"
#include "scene/records/box.hpp"
#include "scene/records/material.hpp"

namespace zy {

inline constexpr int32_t kIndexType16 = 5123;  // GL_UNSIGNED_SHORT
inline constexpr int32_t kIndexType32 = 5125;  // GL_UNSIGNED_INT
inline constexpr int32_t kPrimitiveTriangles = 4;
inline constexpr int32_t kPrimitiveStrip = 5;
inline constexpr int32_t kBufferModeClient = 1;
inline constexpr int32_t kBufferModeGpu = 2;

// The vertex format: which components follow the position, in layout order
// position, normal, tangent, binormal, colour, coordinate sets, deformation.
class CZyVertex : public ZyFileIO {
 public:
  CZyVertex() = default;
  CZyVertex(const CZyVertex& other);
  CZyVertex& operator=(const CZyVertex& other);
  ~CZyVertex() override;
  bool Serialize(ZyFileIO& file) override;

  // Floats per vertex for the current flags.
  int32_t ComputeStride() const;
  // Same flags, kind and stride (the merge test).
  bool SameFormat(const CZyVertex& other) const;
  // Floats from the start of a vertex to each component; -1 when absent.
  int32_t NormalOffset() const { return normals ? 3 : -1; }
  int32_t TangentOffset() const { return tangents ? 3 + 3 * normals : -1; }
  int32_t BinormalOffset() const { return binormals ? 3 + 3 * (normals + tangents) : -1; }
  int32_t ColourOffset() const { return colour ? 3 + 3 * (normals + tangents + binormals) : -1; }
  // Coordinate set `set` (no check against the set count).
  int32_t TexCoordOffset(int32_t set) const {
    return 3 + 3 * (normals + tangents + binormals) + 4 * colour + 2 * set;
  }

  uint8_t texCoordSets = 1;
  uint8_t tangents = 0;
  uint8_t binormals = 0;
  uint8_t normals = 1;
  uint8_t colour = 0;
  uint8_t deformation = 0;
  int32_t primitiveKind = kPrimitiveTriangles;
  int32_t stride = 8;  // floats
};

// The index list: 16-bit or 32-bit values by type.
class CZyIndecie : public ZyFileIO {
 public:
  CZyIndecie() = default;
  CZyIndecie(const CZyIndecie& other);
  CZyIndecie& operator=(const CZyIndecie& other);
  ~CZyIndecie() override;
  bool Serialize(ZyFileIO& file) override;

  int32_t Count() const { return type == kIndexType16 ? int32_t(indices16.size()) : int32_t(indices32.size()); }
  // The list of an old record, read as 32-bit values: 16-bit when the count
  // and every value allow it, else kept at 32 bits.
  void SetFrom32(std::vector<uint32_t> values);
  uint32_t At(size_t i) const { return type == kIndexType16 ? indices16[i] : indices32[i]; }
  // Byte size of the list as uploaded.
  size_t ByteSize() const { return type == kIndexType16 ? indices16.size() * 2 : indices32.size() * 4; }
  const void* Data() const {
    return type == kIndexType16 ? static_cast<const void*>(indices16.data())
                                : static_cast<const void*>(indices32.data());
  }

  int32_t type = kIndexType32;
  std::vector<uint16_t> indices16;
  std::vector<uint32_t> indices32;
};

// Where a mesh's indices sit inside a shared buffer pair (set by merging).
struct DrawRange {
  bool set = false;
  uint32_t firstVertex = 0;
  uint32_t lastVertex = 0;
  size_t indexByteOffset = 0;
  int32_t indexType = kIndexType16;
};

// A GPU buffer pair a mesh draws from; merged meshes share one. The last
// mesh to let go hands the buffer names back to the database that made them
// (the GL side lives with the renderer), whichever thread that happens on.
class MeshBufferPair {
 public:
  virtual ~MeshBufferPair() = default;
};

class CZyMesh : public ZyFileIO {
 public:
  CZyMesh();
  ~CZyMesh() override;
  bool Serialize(ZyFileIO& file) override;

  // Whether Serialize would write a record (it needs vertices, a stride and
  // a format); a node without one writes has-mesh 0.
  bool HasRecord() const;
  // Gives a deformable mesh (and its sub-meshes) a fresh working copy of its vertices.
  void MakeWorkingCopy();
  // The array drawing reads: the working copy when deformed, else the stored one.
  const std::vector<float>& DrawVertices() const {
    return deformed && workingCopy.size() == vertices.size() ? workingCopy : vertices;
  }
  // Lets go of the buffer pair (freed once no mesh draws from it) and the
  // draw range; the next prepare builds the buffers again.
  void DropBuffers();

  std::unique_ptr<CZyVertex> format;  // created on first read when absent
  int32_t bufferMode = kBufferModeGpu;
  int32_t vertexCount = 0;
  std::vector<float> vertices;
  std::vector<float> workingCopy;  // empty unless deformed
  CZyIndecie indices;
  int32_t strideBytes = 0;
  int32_t floatCount = 0;
  int32_t extraCount = 0;  // stored and restored; nothing draws with it
  std::unique_ptr<ZyMaterial> material;
  uint32_t vertexBuffer = 0;  // GL names, 0 when none
  uint32_t indexBuffer = 0;
  DrawRange drawRange;
  bool prepared = false;
  int32_t deformed = 0;
  uint8_t noCollision = 0;
  uint8_t hidden = 0;
  ZyBox bounds;
  std::vector<std::unique_ptr<CZyMesh>> subMeshes;  // coarser levels of detail
  uint8_t lodType = 0;         // 0 regions, 1 cross-fade, 2 switch; not serialized
  float lodFadeStrength = 1.0f;
  uint8_t billboardFirstLevel = 0;
  int32_t followCamera = 0;
  uint32_t lastDrawnFrame = 0;
  float scale = 1.0f;
  std::shared_ptr<MeshBufferPair> bufferPair;  // holds vertexBuffer and indexBuffer alive
};

}  // namespace zy
