// Seeds of the visual-file fuzz target: hand-built .dvb files (the scene
// tests' fixtures) with meshes of every record version, sub-meshes, both
// index widths, a deformable format and an old-layout vertex format.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "scene/mesh_bytes.hpp"

namespace zy::fuzz {

// Each mesh becomes a node named NodeA, NodeB and so on in list order. The node is wrapped in a
// mesh visual record, and all of them go into one visual list record. That record is written as
// raw bytes to folder/name. The folder is created first so that the stream can open the file.
inline void WriteVisualFileSeed(const std::filesystem::path& folder, const std::string& name,
                                const std::vector<testing::RecordBytes>& meshes) {
  std::vector<testing::RecordBytes> visuals;
  int n = 0;
  for (const auto& mesh : meshes) {
    const std::u16string node = u"Node" + std::u16string(1, char16_t(u'A' + n++));
    visuals.push_back(testing::MeshVisualRecord(node, testing::MeshNodeRecord(node, mesh)));
  }
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << testing::VisualListRecord(visuals).Str();
}

inline void WriteVisualFileSeeds(const std::filesystem::path& folder) {
  namespace t = zy::testing;
  // The lod mesh is a triangle mesh carrying one sub-mesh, which is a triangle mesh built with
  // 10.0f, and it uses the other index type.
  t::MeshFixture lod = t::TriangleMesh();
  lod.subMeshes = {t::MeshRecordV4(t::TriangleMesh(10.0f))};
  lod.indexType = 5125;
  t::MeshFixture rich = t::TriangleMesh();
  rich.format.tangents = rich.format.binormals = rich.format.colour = rich.format.deformation = 1;
  // Both sizes follow from the enabled vertex parts. For a stride of 20 floats, strideBytes is 80,
  // at 4 bytes a float, and floatCount is 60, the floats of three vertices.
  rich.strideBytes = 4 * rich.format.StrideFloats();
  rich.floatCount = 3 * rich.format.StrideFloats();
  // The vertex data is filled to exactly floatCount floats so that it matches the count the record
  // claims.
  rich.vertices.assign(size_t(rich.floatCount), 0.25f);
  rich.hasWorkingCopy = 1;
  WriteVisualFileSeed(folder, "triangles", {t::MeshRecordV4(t::TriangleMesh())});
  // The same lod fixture goes out twice, once as a V4 record and once in the old layout.
  WriteVisualFileSeed(folder, "lod", {t::MeshRecordV4(lod), t::MeshRecordOld(3, lod)});
  WriteVisualFileSeed(folder, "old", {t::MeshRecordOld(1, t::TriangleMesh()),
                                      t::MeshRecordOld(2, t::PositionsMesh(4))});
  WriteVisualFileSeed(folder, "rich", {t::MeshRecordV4(rich)});
}

}  // namespace zy::fuzz
