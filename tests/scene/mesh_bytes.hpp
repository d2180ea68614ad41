// Hand-built bytes of the mesh records (vertex format, index list, mesh in
// every version), mesh nodes and whole visual files, for tests, fuzz seeds
// and the end-to-end tests that put a .dvb in front of the client. Like
// record_bytes.hpp it encodes every field itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/record_bytes.hpp"

namespace zy::testing {

struct FormatFixture {
  uint8_t sets = 2;
  uint8_t tangents = 0;
  uint8_t normals = 1;
  uint8_t colour = 0;
  uint8_t deformation = 0;
  uint8_t binormals = 0;
  int32_t kind = 4;

  int32_t StrideFloats() const {
    return 3 + 3 * (normals + tangents + binormals) + 4 * colour + 2 * sets + 8 * deformation;
  }
};

// 'n', version 2, sets, tangents, normals, colour, deformation, binormals, kind.
inline RecordBytes FormatRecord(const FormatFixture& f = {}) {
  RecordBytes b;
  b.U8('n').I32(2).U8(f.sets).U8(f.tangents).U8(f.normals).U8(f.colour).U8(f.deformation);
  return b.U8(f.binormals).I32(f.kind);
}

// No marker: sets first, then tangents, normals, colour, deformation.
inline RecordBytes OldFormatRecord(const FormatFixture& f) {
  return RecordBytes().U8(f.sets).U8(f.tangents).U8(f.normals).U8(f.colour).U8(f.deformation);
}

inline RecordBytes IndexListRecord(int32_t type, const std::vector<uint32_t>& values) {
  RecordBytes b;
  b.I32(1).I32(type).I32(static_cast<int32_t>(values.size()));
  for (uint32_t v : values) {
    if (type == 5123) {
      b.U8(static_cast<uint8_t>(v & 0xFF)).U8(static_cast<uint8_t>((v >> 8) & 0xFF));
    } else {
      b.I32(static_cast<int32_t>(v));
    }
  }
  return b;
}

// A material whose slots draw with no coordinate set.
inline RecordBytes PlainMaterialRecord() { return MaterialRecord(SixteenSlots({})); }

struct MeshFixture {
  FormatFixture format;
  int32_t vertexCount = 3;
  int32_t strideBytes = 40;
  int32_t floatCount = 30;
  std::vector<float> vertices;
  int32_t extraCount = 5;
  RecordBytes material = DefaultMaterialRecord();  // slots 0 and 1 use sets 0 and 1
  int32_t bufferMode = 2;
  uint8_t hasWorkingCopy = 0;
  int32_t deformed = 0;
  uint8_t noCollision = 1;
  uint8_t hidden = 0;
  std::array<float, 3> boxMin{-1, -2, -3};
  std::array<float, 3> boxMax{1, 2, 3};
  int32_t indexType = 5123;
  std::vector<uint32_t> indices{0, 1, 2};
  std::vector<RecordBytes> subMeshes;
};

// One triangle: three vertices of position, normal and two coordinate sets,
// every float numbered from `first`.
inline MeshFixture TriangleMesh(float first = 0.0f) {
  MeshFixture m;
  for (int i = 0; i < 30; ++i) m.vertices.push_back(first + static_cast<float>(i));
  return m;
}

// `count` vertices of position only (stride 12 bytes), numbered from 0.
inline MeshFixture PositionsMesh(int32_t count) {
  MeshFixture m;
  m.format.sets = 0;
  m.format.normals = 0;
  m.vertexCount = count;
  m.strideBytes = 12;
  m.floatCount = 3 * count;
  m.vertices.assign(static_cast<size_t>(3 * count), 0.5f);
  m.material = PlainMaterialRecord();
  return m;
}

inline RecordBytes MeshRecordV4(const MeshFixture& m, int32_t version = 4) {
  RecordBytes b;
  b.I32(version).Append(FormatRecord(m.format));
  b.I32(m.vertexCount).I32(m.strideBytes).I32(m.floatCount).I32(m.extraCount).I32(16);
  b.Append(m.material).I32(m.bufferMode).U8(m.hasWorkingCopy).I32(m.deformed);
  b.U8(m.noCollision).U8(m.hidden).Append(BoxRecord(m.boxMin, m.boxMax));
  b.Append(IndexListRecord(m.indexType, m.indices)).Floats(m.vertices);
  b.I32(static_cast<int32_t>(m.subMeshes.size()));
  for (const auto& sub : m.subMeshes) b.Append(sub);
  return b;
}

// Versions 1 to 3: the index count after the format, 32-bit indices after
// the flags (and, from version 3, the box); hidden from version 2;
// sub-meshes only in version 3.
inline RecordBytes MeshRecordOld(int32_t version, const MeshFixture& m) {
  RecordBytes b;
  b.I32(version).Append(FormatRecord(m.format)).I32(static_cast<int32_t>(m.indices.size()));
  b.I32(m.vertexCount).I32(m.strideBytes).I32(m.floatCount).I32(m.extraCount).I32(16);
  b.Append(m.material).I32(m.bufferMode).U8(m.hasWorkingCopy).I32(m.deformed).U8(m.noCollision);
  if (version >= 2) b.U8(m.hidden);
  if (version >= 3) b.Append(BoxRecord(m.boxMin, m.boxMax));
  for (uint32_t v : m.indices) b.I32(static_cast<int32_t>(v));
  b.Floats(m.vertices);
  if (version >= 3) {
    b.I32(static_cast<int32_t>(m.subMeshes.size()));
    for (const auto& sub : m.subMeshes) b.Append(sub);
  }
  return b;
}

inline Floats16 IdentityMatrix() {
  Floats16 m{};
  m[0] = m[5] = m[10] = m[15] = 1.0f;
  return m;
}

// A node with a mesh record, no channels, an identity frame and bind matrix.
inline RecordBytes MeshNodeRecord(std::u16string_view name, const RecordBytes& mesh) {
  RecordBytes b;
  b.I32(1).I32(1).I32(0).Append(FrameRecord(u"", name, IdentityMatrix())).F32(1.0f);
  return b.Append(mesh).Floats(IdentityMatrix());
}

// A visual whose bounds are what writing recomputes from one node mesh of
// the fixture's box under an identity frame: the box grown by 0.1.
inline RecordBytes MeshVisualRecord(std::u16string_view name, const RecordBytes& node) {
  const MeshFixture m;
  RecordBytes b;
  b.I32(1).I32(0).Text(name);
  b.Append(BoxRecord({m.boxMin[0] - 0.1f, m.boxMin[1] - 0.1f, m.boxMin[2] - 0.1f},
                     {m.boxMax[0] + 0.1f, m.boxMax[1] + 0.1f, m.boxMax[2] + 0.1f}));
  return b.I32(1).Append(node);
}

// A whole .dvb holding one visual of one triangle node per name.
inline RecordBytes TriangleVisualFile(const std::vector<std::u16string>& names) {
  std::vector<RecordBytes> visuals;
  for (const auto& name : names) {
    visuals.push_back(
        MeshVisualRecord(name, MeshNodeRecord(u"Body", MeshRecordV4(TriangleMesh()))));
  }
  return VisualListRecord(visuals);
}

}  // namespace zy::testing
