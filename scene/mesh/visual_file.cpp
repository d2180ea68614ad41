// Visual file reading and writing.
#include "scene/mesh/visual_file.hpp"

#include <set>

#include "platform/log.hpp"
#include "scene/mesh/mesh_check.hpp"
#include "scene/records/record_stream.hpp"

namespace zy {
namespace {

// Sub-meshes are owned by their mesh, so they are handed out as aliases
// that keep the top mesh alive.
void AddTree(const std::shared_ptr<CZyMesh>& owner, CZyMesh& mesh,
             std::vector<std::shared_ptr<CZyMesh>>& out) {
  // The aliasing constructor shares the owner's control block while pointing at this mesh. The
  // recursion is depth-first, so each parent comes before its sub-meshes.
  out.push_back(std::shared_ptr<CZyMesh>(owner, &mesh));
  for (const auto& sub : mesh.subMeshes) AddTree(owner, *sub, out);
}

// The first mesh tree with a problem logs it and refuses the whole write, before anything is
// written. Meshes without a record are skipped, because their Serialize writes nothing.
bool WritableMeshes(const std::vector<ZyVisual*>& visuals) {
  for (const ZyVisual* visual : visuals) {
    for (CZyMesh* mesh : NodeMeshes(*visual)) {
      if (!mesh->HasRecord()) continue;
      if (auto problem = FindMeshTreeProblem(*mesh)) {
        LogMeshProblem(u"WriteVisualFile", *problem);
        LogLinePair(u"WriteVisualFile refused visual", visual->Name());
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Each visual is appended only once it has been read whole. A failed one is dropped, and the
// visuals before it stay in `out`.
bool ReadVisualFile(ZyFileIO& in, std::vector<std::unique_ptr<ZyVisual>>& out) {
  RecordStream s(in);
  int32_t version = kVisualFileVersion;
  int32_t count = 0;
  if (!s.Int(version).Count(count).Ok()) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto visual = std::make_unique<ZyVisual>();
    if (!visual->Serialize(in)) return false;
    out.push_back(std::move(visual));
  }
  return true;
}

bool WriteVisualFile(ZyFileIO& out, const std::vector<ZyVisual*>& visuals) {
  std::vector<ZyVisual*> present;
  // Null visuals are dropped before both the check and the count, so the count written matches the
  // records that follow.
  for (ZyVisual* visual : visuals) {
    if (visual) present.push_back(visual);
  }
  if (!WritableMeshes(present)) return false;
  RecordStream s(out);
  int32_t version = kVisualFileVersion;
  int32_t count = static_cast<int32_t>(present.size());
  s.Int(version).Int(count);
  for (ZyVisual* visual : present) s.Record(*visual);
  return s.Ok();
}

// Keyed by pointer, the seen set lists a mesh shared by several nodes only once.
std::vector<std::shared_ptr<CZyMesh>> VisualMeshes(const ZyVisual& visual) {
  std::vector<std::shared_ptr<CZyMesh>> meshes;
  std::set<const CZyMesh*> seen;
  for (const auto& node : visual.Nodes()) {
    const std::shared_ptr<CZyMesh>& mesh = node->Mesh();
    if (mesh && seen.insert(mesh.get()).second) AddTree(mesh, *mesh, meshes);
  }
  return meshes;
}

// The pointers do not own their meshes; they stay valid only while the visual keeps its nodes.
std::vector<CZyMesh*> NodeMeshes(const ZyVisual& visual) {
  std::vector<CZyMesh*> meshes;
  std::set<const CZyMesh*> seen;
  for (const auto& node : visual.Nodes()) {
    CZyMesh* mesh = node->Mesh().get();
    if (mesh && seen.insert(mesh).second) meshes.push_back(mesh);
  }
  return meshes;
}

}  // namespace zy
