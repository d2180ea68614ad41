// CZyMesh record: written as version 4; versions 1 to 4 are read, any other
// version with the version 4 layout. Every mesh read is checked before it is
// accepted, so no later reader or draw meets counts its arrays do not hold.
#include "platform/log.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/mesh/mesh_check.hpp"
#include "scene/records/record_arrays.hpp"
#include "scene/records/record_stream.hpp"

namespace zy {
namespace {

constexpr int32_t kMeshVersion = 4;
constexpr int32_t kMaterialSlotCount = 16;
// Sub-meshes are levels of detail, one level deep in practice; a deep chain
// is damage and would otherwise recurse until the stack runs out.
constexpr int kMaxSubMeshDepth = 8;
constexpr std::u16string_view kOperation = u"CZyMesh read";

bool IsOldLayout(int32_t version) { return version >= 1 && version <= 3; }

// The fields every version shares, from the vertex count to the
// no-collision flag; old layouts put the index count in front.
void SerializeCommonFields(RecordStream& s, CZyMesh& mesh, int32_t& float_count,
                           uint8_t& has_working_copy) {
  int32_t slot_count = kMaterialSlotCount;  // the material record carries its own
  s.Int(mesh.vertexCount).Int(mesh.strideBytes).Int(float_count).Int(mesh.extraCount);
  s.Int(slot_count).Record(*mesh.material).Int(mesh.bufferMode).Byte(has_working_copy);
  s.Int(mesh.deformed).Byte(mesh.noCollision);
}

bool ReadOldIndices(ZyFileIO& file, int32_t count, CZyMesh& mesh) {
  std::vector<uint32_t> values;
  if (count < 0 || !ReadArray(file, size_t(count), values)) return false;
  mesh.indices.SetFrom32(std::move(values));
  return true;
}

bool ReadVertices(ZyFileIO& file, CZyMesh& mesh) {
  if (mesh.floatCount < 0) return false;
  return ReadArray(file, size_t(mesh.floatCount), mesh.vertices);
}

bool ReadMesh(ZyFileIO& file, CZyMesh& mesh, int depth);

bool ReadSubMeshes(ZyFileIO& file, CZyMesh& mesh, int depth) {
  RecordStream s(file);
  int32_t count = 0;
  if (!s.Count(count).Ok()) return false;
  if (count > 0 && depth >= kMaxSubMeshDepth) {
    LogLineNumber(u"CZyMesh read refused sub-meshes nested deeper than", kMaxSubMeshDepth);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    auto sub = std::make_unique<CZyMesh>();
    if (!ReadMesh(file, *sub, depth + 1)) return false;
    mesh.subMeshes.push_back(std::move(sub));
  }
  return true;
}

// A working copy read as kept, or a deformed flag without one, both end
// with a copy: drawing a deformed mesh reads it.
void SettleWorkingCopy(CZyMesh& mesh, uint8_t has_working_copy) {
  if (has_working_copy || mesh.deformed) mesh.workingCopy = mesh.vertices;
}

bool ReadFields(ZyFileIO& file, CZyMesh& mesh, int32_t version, uint8_t& has_working_copy) {
  RecordStream s(file);
  const bool old_layout = IsOldLayout(version);
  int32_t index_count = 0;
  s.Record(*mesh.format);
  if (old_layout) s.Int(index_count);
  SerializeCommonFields(s, mesh, mesh.floatCount, has_working_copy);
  if (version != 1) s.Byte(mesh.hidden);
  if (version != 1 && version != 2) s.Record(mesh.bounds);
  if (!old_layout) s.Record(mesh.indices);
  if (!s.Ok()) return false;
  if (old_layout && !ReadOldIndices(file, index_count, mesh)) return false;
  return ReadVertices(file, mesh);
}

bool ReadMesh(ZyFileIO& file, CZyMesh& mesh, int depth) {
  int32_t version = kMeshVersion;
  if (!file.ReadInt32(version)) return false;
  if (!mesh.format) mesh.format = std::make_unique<CZyVertex>();
  if (!mesh.material) mesh.material = std::make_unique<ZyMaterial>();
  mesh.DropBuffers();
  mesh.vertices.clear();
  mesh.workingCopy.clear();
  mesh.subMeshes.clear();
  uint8_t has_working_copy = 0;
  if (!ReadFields(file, mesh, version, has_working_copy)) return false;
  SettleWorkingCopy(mesh, has_working_copy);
  if (auto problem = FindMeshProblem(mesh)) {
    LogMeshProblem(kOperation, *problem);
    return false;
  }
  if (version == 1 || version == 2) return true;
  return ReadSubMeshes(file, mesh, depth);
}

// Only sub-meshes that write a record are counted.
bool WriteSubMeshes(RecordStream& s, CZyMesh& mesh) {
  int32_t count = 0;
  for (const auto& sub : mesh.subMeshes) count += sub->HasRecord() ? 1 : 0;
  s.Int(count);
  for (const auto& sub : mesh.subMeshes) {
    if (sub->HasRecord()) s.Record(*sub);
  }
  return s.Ok();
}

// The float count written is the array's length, so the record always
// holds as many floats as it says.
bool WriteMesh(ZyFileIO& file, CZyMesh& mesh) {
  if (!mesh.material) mesh.material = std::make_unique<ZyMaterial>();
  uint8_t has_working_copy = 0;
  if (!mesh.workingCopy.empty() && mesh.workingCopy.size() == mesh.vertices.size()) {
    mesh.vertices = mesh.workingCopy;
    has_working_copy = 1;
  }
  RecordStream s(file);
  int32_t version = kMeshVersion;
  int32_t float_count = static_cast<int32_t>(mesh.vertices.size());
  s.Int(version).Record(*mesh.format);
  SerializeCommonFields(s, mesh, float_count, has_working_copy);
  s.Byte(mesh.hidden).Record(mesh.bounds).Record(mesh.indices);
  if (!s.Ok() || !WriteArray(file, mesh.vertices)) return false;
  return WriteSubMeshes(s, mesh);
}

}  // namespace

bool CZyMesh::Serialize(ZyFileIO& file) {
  if (!file.IsWriting()) return ReadMesh(file, *this, 0);
  return !HasRecord() || WriteMesh(file, *this);
}

}  // namespace zy
