// Bytes of world object records and world files, built field by field as
// the format lays them out, for the world tests and their fixtures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/mesh_bytes.hpp"
#include "scene/oct_record_bytes.hpp"
#include "scene/record_bytes.hpp"
#include "scene/world/world_object.hpp"

namespace zy::testing {

struct WorldObjectFixture {
  int32_t referenceBase = 0;
  std::u16string folder = u"rocks";
  int32_t id = 1;
  std::u16string name = u"Rock1";
  Floats16 matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::array<float, 6> bounds = {-1, -1, -1, 1, 1, 1};  // min xyz, max xyz
  std::array<float, 6> region = {0, 0, 0, 0, 0, 0};
  uint8_t alwaysDrawnClass = 1;
  std::optional<RecordBytes> mesh;   // a mesh record, or none
  std::optional<RecordBytes> light;  // a light record, or none
  std::vector<int32_t> links;
};

inline RecordBytes WorldObjectRecord(const WorldObjectFixture& o) {
  RecordBytes b;
  b.I32(o.referenceBase).Text(o.folder).I32(o.id).Text(o.name);
  b.Append(FrameRecord(u"", o.name, o.matrix));
  b.Append(BoxRecord({o.bounds[0], o.bounds[1], o.bounds[2]}, {o.bounds[3], o.bounds[4], o.bounds[5]}));
  b.Append(BoxRecord({o.region[0], o.region[1], o.region[2]}, {o.region[3], o.region[4], o.region[5]}));
  b.U8(o.alwaysDrawnClass);
  b.U8(o.mesh ? 1 : 0);
  if (o.mesh) b.Append(*o.mesh);
  b.U8(o.light ? 1 : 0);
  if (o.light) b.Append(*o.light);
  b.I32(static_cast<int32_t>(o.links.size()));
  for (int32_t link : o.links) b.I32(link);
  return b;
}

// A world file without an octree.
inline RecordBytes WorldFileRecord(const std::vector<WorldObjectFixture>& objects) {
  RecordBytes b;
  b.I32(1).I32(static_cast<int32_t>(objects.size())).U8(0);
  for (const auto& object : objects) b.Append(WorldObjectRecord(object));
  return b;
}

// A world file with the octree record `tree`.
inline RecordBytes WorldFileRecord(const std::vector<WorldObjectFixture>& objects,
                                   const RecordBytes& tree) {
  RecordBytes b;
  b.I32(1).I32(static_cast<int32_t>(objects.size())).U8(1).Append(tree);
  for (const auto& object : objects) b.Append(WorldObjectRecord(object));
  return b;
}

// A folder file: the object count, then the records.
inline RecordBytes FolderFileRecord(const std::vector<WorldObjectFixture>& objects) {
  RecordBytes b;
  b.I32(static_cast<int32_t>(objects.size()));
  for (const auto& object : objects) b.Append(WorldObjectRecord(object));
  return b;
}

// A square of two triangles facing up at y = 0, from (-half, 0, -half) to
// (half, 0, half): positions, normals and one coordinate set, a plain
// material, 32-bit indices.
inline std::shared_ptr<CZyMesh> WorldSquareMesh(float half = 1.0f) {
  auto mesh = std::make_shared<CZyMesh>();
  mesh->format = std::make_unique<CZyVertex>();
  mesh->material = std::make_unique<ZyMaterial>();
  const float corners[4][2] = {{-half, -half}, {-half, half}, {half, -half}, {half, half}};
  for (const auto& c : corners) {
    mesh->vertices.insert(mesh->vertices.end(), {c[0], 0, c[1], 0, 1, 0, 0, 0});
  }
  mesh->vertexCount = 4;
  mesh->strideBytes = 32;
  mesh->floatCount = 32;
  mesh->indices.type = kIndexType32;
  mesh->indices.indices32 = {0, 1, 2, 2, 1, 3};
  mesh->bounds = ZyBox({-half, 0, -half}, {half, 0, half});
  return mesh;
}

// A floor with a mesh and a region, a reference drawing the floor's mesh,
// and a lamp linked to both.
inline std::vector<WorldObjectFixture> SampleWorldObjects() {
  WorldObjectFixture floor;
  floor.id = 1;
  floor.name = u"Floor";
  floor.region = {-20, -20, -20, 20, 20, 20};
  floor.mesh = MeshRecordV4(TriangleMesh());
  WorldObjectFixture copy;
  copy.referenceBase = 1;
  copy.id = 2;
  copy.name = u"FloorCopy";
  copy.matrix[12] = 5.0f;
  WorldObjectFixture lamp;
  lamp.id = 3;
  lamp.name = u"Lamp";
  lamp.folder = u"lights";
  lamp.light = LightRecordV3(DefaultMaterialRecord());
  lamp.links = {1, 2};
  return {floor, copy, lamp};
}

// The octree of the sample world, half size 10: a triangle of the floor in
// child [1][1][1], another over children 0 and 1, the floor's region in
// every leaf, and the two-node graph in the first slot.
inline RecordBytes SampleWorldTree() {
  std::array<OctLeafFixture, 8> leaves;
  for (auto& leaf : leaves) leaf.objects = {1};
  leaves[7].triangles = {{1, {1, 1, 1, 2, 1, 1, 1, 1, 2}}};
  leaves[0].triangles = {{1, {-1, -1, -1, -1, -1, 1, -3, -1, 1}}};
  leaves[1].triangles = leaves[0].triangles;
  return OctTreeHead(10).Append(OctSplitRootRecord(10, leaves)).U8(1).Append(TwoNodeNavGraph()).U8(0);
}

// A bare world object with an identifier, a name and a folder.
inline std::unique_ptr<ZyWorldObject> MakeWorldObject(int32_t id, std::u16string name,
                                                      std::u16string folder = u"rocks") {
  auto object = std::make_unique<ZyWorldObject>();
  object->id = id;
  object->SetName(std::move(name));
  object->folder = std::move(folder);
  return object;
}

}  // namespace zy::testing
