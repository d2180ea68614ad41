// The world pass of the default frame, the custom pipeline's scene views
// and the shadow views.
#include "render/world/world_pass.hpp"

#include <optional>

#include "render/frame/scene_queue.hpp"
#include "render/frame/view_frustum.hpp"
#include "render/frame/view_info.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world_gate.hpp"

namespace zy {
namespace {

// Builds each view's candidate list into reused members, then a suppression set from every
// candidate's links, and only then queues the candidates not in that set, counting into m_counts
// as it goes. The shadow-state setters change the material of the mesh and of every coarser level,
// taking the world gate when one was given. The colours below are for the selected object's debug
// boxes.
constexpr Point3 kReferenceBoundsColor{1.0f, 1.0f, 0.3f};
constexpr Point3 kPrimaryBoundsColor{1.0f, 0.3f, 0.3f};
constexpr Point3 kRegionColor{0.2f, 0.2f, 1.0f};
constexpr float kSelectionLineWidth = 2.0f;

// Inclusive on every axis, so a camera exactly on a face of the region counts as inside.
bool RegionHolds(const ZyBox& region, const Point3& p) {
  return p.x >= region.min.x && p.x <= region.max.x && p.y >= region.min.y &&
         p.y <= region.max.y && p.z >= region.min.z && p.z <= region.max.z;
}

// The mesh and its coarser levels.
template <typename Visit>
void ForEachLevel(CZyMesh& mesh, const Visit& visit) {
  visit(mesh);
  for (auto& level : mesh.subMeshes) {
    if (level) visit(*level);
  }
}

bool MaterialHasTexture(const ZyMaterial& material, std::u16string_view texture) {
  for (const TextureSlot& slot : material.slots) {
    // An empty slot name never matches, not even an empty query.
    if (!slot.textureName.empty() && slot.textureName == texture) return true;
  }
  return false;
}

void SetMeshShadowState(CZyMesh& mesh, int8_t state) {
  ForEachLevel(mesh, [state](CZyMesh& level) {
    if (level.material) level.material->shadowState = state;
  });
}

// Without a mesh or material the defaults stay, but the time offset is always copied.
MeshQueueOptions OptionsFor(const ZyWorldObject& object) {
  MeshQueueOptions options;
  if (object.mesh && object.mesh->material) {
    options.renderOrderHint = object.mesh->material->renderOrderHint;
    options.shadowState = object.mesh->material->shadowState;
  }
  options.timeOffset = object.timeOffset;
  return options;
}

}  // namespace

WorldPass::WorldPass(ZyWorldData& world, WorldGate* gate) : m_world(world), m_gate(gate) {}

void WorldPass::QueueForView(SceneQueue& queue, const ViewInfo& view) {
  m_counts = {};
  CollectCandidates(view);
  // The set is filled from all candidates before any is queued, so an object linked by a later
  // candidate is still skipped: if A lists B's id 7, B is not queued whichever comes first.
  m_suppressed.clear();
  for (const ZyWorldObject* object : m_candidates) {
    m_suppressed.insert(object->links.begin(), object->links.end());
  }
  for (ZyWorldObject* object : m_candidates) {
    if (!m_suppressed.count(object->id)) QueueObject(*object, queue, view);
  }
}

// Always-drawn objects first, then those the camera's leaf lists; an
// identifier whose object is gone is skipped.
void WorldPass::CollectCandidates(const ViewInfo& view) {
  m_candidates.clear();
  for (ZyWorldObject* object : m_world.AlwaysDrawn()) m_candidates.push_back(object);
  const ZyOctTree* tree = m_world.Tree();
  // Without a tree only the always-drawn objects are candidates and leafObjects stays 0.
  if (!tree) return;
  const std::vector<int32_t>& listed = tree->ObjectsAt(view.position);
  // Counts every listed identifier, including those whose object is missing or outside its region.
  m_counts.leafObjects = uint32_t(listed.size());
  for (int32_t id : listed) {
    ZyWorldObject* object = m_world.FindById(id);
    // A class-1 object that also has a region is already in the list.
    if (object && !object->FiledAsAlwaysDrawn() && RegionHolds(object->region, view.position)) {
      m_candidates.push_back(object);
    }
  }
}

void WorldPass::QueueObject(ZyWorldObject& object, SceneQueue& queue, const ViewInfo& view) {
  if (object.mesh && BoxInFrustum(view.frustum, object.bounds)) {
    // A mesh is counted only when the queue accepts it.
    if (queue.QueueMesh(*object.mesh, object.Matrix(), OptionsFor(object))) ++m_counts.meshes;
  }
  // The light is added whether or not the mesh passed the frustum.
  if (object.light) {
    ZyLight& light = *object.light;
    light.matrix = object.Matrix();
    const Point3 at = MatrixPosition(light.matrix);
    // Position comes from the object's matrix; the fourth component keeps its value.
    light.position = {at.x, at.y, at.z, light.position[3]};
    queue.Lights().Add(light);
  }
  if (object.id == m_world.selectedId) {
    const Point3 color = object.IsReference() ? kReferenceBoundsColor : kPrimaryBoundsColor;
    queue.Boxes().Add(object.bounds, color, kSelectionLineWidth);
    queue.Boxes().Add(object.region, kRegionColor, kSelectionLineWidth);
  }
  ++m_counts.objects;
}

void WorldPass::SetForceRender(bool on) {
  std::optional<WorldGate::Hold> hold;
  if (m_gate) hold.emplace(*m_gate, WorldGate::Phase::kCommand);
  m_world.forceRender = on;
}

bool WorldPass::SetShadowState(std::u16string_view name, int8_t state) {
  std::optional<WorldGate::Hold> hold;
  if (m_gate) hold.emplace(*m_gate, WorldGate::Phase::kCommand);
  ZyWorldObject* object = m_world.FindByName(name);
  // False only when no object has that name; an object without a mesh still gives true.
  if (!object) return false;
  if (object->mesh) SetMeshShadowState(*object->mesh, state);
  return true;
}

void WorldPass::SetShadowStateByTexture(std::u16string_view texture, int8_t state) {
  std::optional<WorldGate::Hold> hold;
  if (m_gate) hold.emplace(*m_gate, WorldGate::Phase::kCommand);
  // Walks every world object, not just the current view's candidates.
  for (ZyWorldObject* object : m_world.Objects()) {
    if (object->mesh && object->mesh->material &&
        MaterialHasTexture(*object->mesh->material, texture)) {
      SetMeshShadowState(*object->mesh, state);
    }
  }
}

}  // namespace zy
