// Handlers of the mesh-processing commands: arguments here, the work in
// scene/mesh/mesh_processing.hpp and render/mesh/mesh_merge.hpp.
#include "render/mesh/mesh_commands.hpp"

#include "platform/log.hpp"
#include "render/gl/state_manager.hpp"
#include "render/mesh/mesh_merge.hpp"
#include "scene/mesh/mesh_processing.hpp"
#include "scene/mesh/visual_file.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world/world_data.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

template <typename Strip>
void StripTree(CZyMesh& mesh, Strip strip) {
  // The parent is stripped before its sub-meshes, depth first, and the callable is copied into
  // each recursive call.
  strip(mesh);
  for (auto& sub : mesh.subMeshes) StripTree(*sub, strip);
}

void WeldVisualNormals(const CommandCall& call, ZyVisualDB& visuals) {
  if (!call.RequireArgs(1)) return;
  // Looked up by the name exactly as given in argument 0.
  const ZyVisual* visual = visuals.FindByName(call.Arg(0));
  if (!visual) {
    LogLinePair(u"ProcessPendingCommands- WeldVisualNormals cannot find visual:", call.Arg(0));
    return;
  }
  // All the visual's node meshes go to WeldNormals in one call.
  WeldNormals(NodeMeshes(*visual));
}

void RemoveBiNormalsTangents(ZyWorldData& world) {
  // Null entries are skipped; the command reads no arguments and ignores any that are given.
  for (CZyMesh* mesh : world.PrimaryObjectMeshes()) {
    if (mesh) StripTree(*mesh, [](CZyMesh& m) { StripTangentsBinormals(m); });
  }
}

void RemoveColorComponent(const CommandCall& call, ZyWorldData& world) {
  if (!call.RequireArgs(1)) return;
  for (CZyMesh* mesh : world.PrimaryObjectMeshes()) {
    // Only meshes whose material names the given texture are chosen, and their sub-meshes are
    // stripped too, whatever their own materials.
    if (!mesh || !mesh->material || !MaterialNamesTexture(*mesh->material, call.Arg(0))) continue;
    StripTree(*mesh, [](CZyMesh& m) { StripColour(m); });
  }
}

void MergeVBuffersByTexture(const CommandCall& call, ZyStateManager& state, ZyWorldData& world) {
  if (!call.RequireArgs(1)) return;
  const std::vector<CZyMesh*> meshes = world.PrimaryObjectMeshes();
  // MeshesToMerge picks the meshes for the argument, and MergeMeshBuffers filters them further, so
  // it may merge none.
  MergeMeshBuffers(MeshesToMerge(meshes, call.Arg(0)), state);
}

}  // namespace

void RegisterMeshCommands(ZyCommandProcessor& commands, ZyStateManager& state,
                          ZyVisualDB& visuals, ZyWorldData& world) {
  // The handlers keep raw pointers, so the state manager, visual database and world data must
  // outlive the processor's handlers.
  ZyStateManager* s = &state;
  ZyVisualDB* v = &visuals;
  ZyWorldData* w = &world;
  commands.RegisterHandler(u"WeldVisualNormals",
                           [v](const CommandCall& call) { WeldVisualNormals(call, *v); });
  commands.RegisterHandler(u"RemoveBiNormalsTangents",
                           [w](const CommandCall&) { RemoveBiNormalsTangents(*w); });
  commands.RegisterHandler(u"RemoveColorComponent",
                           [w](const CommandCall& call) { RemoveColorComponent(call, *w); });
  commands.RegisterHandler(u"MergeVBuffersByTexture", [s, w](const CommandCall& call) {
    MergeVBuffersByTexture(call, *s, *w);
  });
}

}  // namespace zy
