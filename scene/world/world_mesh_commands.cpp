// Handlers of the per-object drawing settings: arguments and messages here,
// the levels and colours in world_mesh_settings.cpp.
#include "scene/world/world_mesh_commands.hpp"

#include <optional>
#include <string>

#include "platform/log.hpp"
#include "scene/mesh/mesh_processing.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_mesh_settings.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

using WorldMeshHandler = void (*)(ZyWorldData&, const CommandCall&);

// The object's own mesh, or null after the command's message: `missing`
// for an unknown name, "<command> mesh null, if reference apply to primary
// instead:" for an object that has no mesh of its own.
CZyMesh* OwnMeshOf(ZyWorldData& world, const CommandCall& call, std::u16string_view missing) {
  ZyWorldObject* object = world.FindByName(call.Arg(0));
  if (!object) {
    LogLinePair(missing, call.Arg(0));
    return nullptr;
  }
  if (!object->mesh || object->IsReference()) {
    LogLinePair(std::u16string(call.Name()) + u" mesh null, if reference apply to primary instead:",
                call.Arg(0));
    return nullptr;
  }
  return object->mesh.get();
}

// The meshes of the level in the second argument; none (logged) past the
// last sub-mesh.
std::vector<CZyMesh*> LevelMeshesOf(CZyMesh& mesh, const CommandCall& call) {
  std::vector<CZyMesh*> meshes = MeshesAtLevel(mesh, call.Int(1));
  if (meshes.empty()) {
    LogLineNumber(std::u16string(call.Name()) + u" " + call.Arg(0) + u" has no level",
                  call.Int(1));
  }
  return meshes;
}

void SetObjectToFollowCamera(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  CZyMesh* mesh = OwnMeshOf(
      world, call, u"ProcessPendingCommands-CMD_SetObjectToFollowCamera cannot find world object:");
  if (mesh) mesh->followCamera = call.Int(1);
}

void SetLodType(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(4)) return;
  CZyMesh* mesh = OwnMeshOf(world, call, u"SetLodType Cant find world object:");
  if (!mesh) return;
  mesh->lodType = static_cast<uint8_t>(call.Int(1));
  mesh->lodFadeStrength = static_cast<float>(call.Float(2));
  mesh->billboardFirstLevel = call.Flag(3) ? 1 : 0;
}

// A name the blend mode map does not hold is taken as NONE, as the map
// gives 0 for it.
int BlendModeArg(const CommandCall& call, int i) {
  const NameIdMap& modes = call.Processor().Keywords(KeywordMap::kBlendMode);
  if (!modes.Contains(call.Arg(i))) {
    LogLinePair(std::u16string(call.Name()) + u" unknown blend mode, using NONE", call.Arg(i));
  }
  return modes.LookupId(call.Arg(i));
}

// name, level, mode [, fade strength [, alpha reference [, slot 0 bias]]]
void SetWldBlend(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  CZyMesh* mesh = OwnMeshOf(world, call, u"SetWldBlend Cant find world object:");
  if (!mesh) return;
  const int mode = BlendModeArg(call, 2);
  for (CZyMesh* level : LevelMeshesOf(*mesh, call)) {
    if (call.Count() >= 4) level->lodFadeStrength = static_cast<float>(call.Float(3));
    ZyMaterial* material = level->material.get();
    if (!material) continue;
    material->color.blendMode = mode;
    material->MarkChanged();
    if (call.Count() >= 5) material->SetAlphaReference(static_cast<float>(call.Float(4)));
    if (call.Count() >= 6) material->slots[0].lodBias = static_cast<float>(call.Float(5));
  }
}

void SetAntiAliasAlpha(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  CZyMesh* mesh = OwnMeshOf(world, call, u"SetAntiAliasAlpha Cant find world object:");
  if (!mesh) return;
  for (CZyMesh* level : LevelMeshesOf(*mesh, call)) {
    if (level->material) level->material->alphaToCoverage = call.Int(2);
  }
}

void SetFadeRanges(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  CZyMesh* mesh = OwnMeshOf(world, call, u"SetFadeRanges cannot find world object:");
  if (!mesh) return;
  for (ZyMaterial* material : MaterialsOfMeshTree(*mesh)) {
    material->fadeStart = static_cast<float>(call.Float(1));
    material->fadeEnd = static_cast<float>(call.Float(2));
  }
}

// Primary objects whose material names the texture in slot 0 or 1.
void SetWldSortHint(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  for (CZyMesh* mesh : world.PrimaryObjectMeshes()) {
    if (mesh->material && FirstSlotsNameTexture(*mesh->material, call.Arg(0))) {
      mesh->material->renderOrderHint = call.Int(1);
    }
  }
}

// texture, r, g, b, a, component
void SetWldMaterialColor(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(6)) return;
  const int component = call.Int(5);
  if (!IsMaterialColorComponent(component)) {
    LogLineNumber(u"SetWldMaterialColor unknown colour component, nothing changed:", component);
    return;
  }
  const Rgba rgba = {static_cast<float>(call.Float(1)), static_cast<float>(call.Float(2)),
                     static_cast<float>(call.Float(3)), static_cast<float>(call.Float(4))};
  for (CZyMesh* mesh : world.PrimaryObjectMeshes()) {
    if (!mesh->material || !MaterialNamesTexture(*mesh->material, call.Arg(0))) continue;
    for (ZyMaterial* material : MaterialsOfMeshTree(*mesh)) {
      SetMaterialColorComponent(*material, component, rgba);
    }
  }
}

}  // namespace

void RegisterWorldMeshCommands(ZyCommandProcessor& commands, ZyWorldData& world, WorldGate* gate) {
  const std::pair<const char16_t*, WorldMeshHandler> handlers[] = {
      {u"SetObjectToFollowCamera", SetObjectToFollowCamera},
      {u"SetLodType", SetLodType},
      {u"SetWldBlend", SetWldBlend},
      {u"SetAntiAliasAlpha", SetAntiAliasAlpha},
      {u"SetFadeRanges", SetFadeRanges},
      {u"SetWldSortHint", SetWldSortHint},
      {u"SetWldMaterialColor", SetWldMaterialColor},
  };
  for (const auto& entry : handlers) {
    const WorldMeshHandler handler = entry.second;
    commands.RegisterHandler(entry.first, [&world, gate, handler](const CommandCall& call) {
      std::optional<WorldGate::Hold> hold;
      if (gate) hold.emplace(*gate, WorldGate::Phase::kCommand);
      handler(world, call);
    });
  }
}

}  // namespace zy
