// Renaming, reloading and biasing the textures of world objects' materials.
// Only the slots whose name changes give back their old texture and load
// the new one; the others keep theirs (and their use counts).
#include "render/world/world_texture_users.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/log.hpp"
#include "render/mesh/material_textures.hpp"
#include "render/texture/texture_db.hpp"
#include "scene/mesh/mesh_processing.hpp"
#include "scene/mesh/visual_file.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_mesh_settings.hpp"
#include "scene/world_gate.hpp"

namespace zy {
namespace {

// True when the slot's name changed (its old texture given back).
bool RenameSlotTexture(TextureSlot& slot, std::u16string_view name, ZyTextureDB& textures) {
  // A slot that already has the name keeps its texture and its use count; the caller reloads a
  // material only when some slot returns true.
  if (slot.textureName == name) return false;
  ReleaseSlotTexture(slot, textures);
  slot.textureName = std::u16string(name);
  return true;
}

// The deleted textures' names are forgotten, not given back.
void LoadMaterialAfresh(ZyMaterial& material, ZyTextureDB& textures) {
  // Every handle is cleared without ReleaseSlotTexture before LoadMaterialTextures runs, so no
  // slot keeps a handle from before the database deleted its textures.
  for (TextureSlot& slot : material.slots) slot.glTexture = 0;
  LoadMaterialTextures(material, textures);
}

}  // namespace

// A null gate means the commands run without taking the world lock.
WorldTextureUsers::WorldTextureUsers(ZyWorldData& world, ZyVisualDB& visuals,
                                     ZyTextureDB& textures, WorldGate* gate)
    : m_world(world), m_visuals(visuals), m_textures(textures), m_gate(gate) {}

void WorldTextureUsers::ReloadTextures() {
  // The hold sits in an optional so it is taken only when there is a gate, and it is released when
  // the method returns, after every material has loaded.
  std::optional<WorldGate::Hold> hold;
  if (m_gate) hold.emplace(*m_gate, WorldGate::Phase::kCommand);
  // Each primary object's mesh reloads every material in its sub-mesh tree; the visuals follow,
  // skipping a null mesh or material.
  for (CZyMesh* mesh : m_world.PrimaryObjectMeshes()) {
    for (ZyMaterial* material : MaterialsOfMeshTree(*mesh)) LoadMaterialAfresh(*material, m_textures);
  }
  for (const ZyVisual* visual : m_visuals.Visuals()) {
    for (const auto& mesh : VisualMeshes(*visual)) {
      if (mesh && mesh->material) LoadMaterialAfresh(*mesh->material, m_textures);
    }
  }
}

void WorldTextureUsers::SwapWorldObjectTexture(std::u16string_view old_name,
                                               std::u16string_view new_name) {
  if (old_name.empty()) return;  // would name every unused slot
  std::optional<WorldGate::Hold> hold;
  if (m_gate) hold.emplace(*m_gate, WorldGate::Phase::kCommand);
  // Only each primary mesh's own material is searched here, not its sub-meshes.
  for (CZyMesh* mesh : m_world.PrimaryObjectMeshes()) {
    if (!mesh->material) continue;
    bool changed = false;
    // All matching slots are renamed before the single LoadMaterialTextures call, so a material
    // with two slots named old_name loads once; when new_name equals old_name nothing is released
    // or loaded.
    for (TextureSlot& slot : mesh->material->slots) {
      if (slot.textureName == old_name) changed |= RenameSlotTexture(slot, new_name, m_textures);
    }
    if (changed) LoadMaterialTextures(*mesh->material, m_textures);
  }
}

void WorldTextureUsers::SetWorldObjectTextures(std::u16string_view match,
                                               std::span<const std::u16string> names) {
  std::optional<WorldGate::Hold> hold;
  if (m_gate) hold.emplace(*m_gate, WorldGate::Phase::kCommand);
  // Names beyond the slot count are ignored, and slots beyond the names keep their textures: with
  // three names only slots 0 to 2 can change.
  const size_t count = std::min(names.size(), size_t(ZyMaterial::kSlotCount));
  for (CZyMesh* mesh : m_world.PrimaryObjectMeshes()) {
    // The match is tested on the primary mesh's own material, but a match renames slots in the
    // whole sub-mesh tree.
    if (!mesh->material || !MaterialNamesTexture(*mesh->material, match)) continue;
    for (ZyMaterial* material : MaterialsOfMeshTree(*mesh)) {
      bool changed = false;
      for (size_t i = 0; i < count; ++i) {
        changed |= RenameSlotTexture(material->slots[i], names[i], m_textures);
      }
      if (changed) LoadMaterialTextures(*material, m_textures);
    }
  }
}

TextureUsers::BiasResult WorldTextureUsers::SetWorldObjectMipBias(std::u16string_view object,
                                                                  int unit, float bias) {
  std::optional<WorldGate::Hold> hold;
  if (m_gate) hold.emplace(*m_gate, WorldGate::Phase::kCommand);
  // The checks run in this order: unknown name, then no mesh or a reference, then the unit range.
  ZyWorldObject* found = m_world.FindByName(object);
  if (!found) return BiasResult::kNoObject;
  if (!found->mesh || found->IsReference()) return BiasResult::kNoMesh;
  // An out-of-range unit is logged and reported as kSet, and no material is touched.
  if (unit < 0 || unit >= ZyMaterial::kSlotCount) {
    LogLineNumber(u"SetMipMapBiasWorldObj texture unit out of range:", unit);
    return BiasResult::kSet;
  }
  // The bias is written to the same slot index in every material of the tree, and nothing is
  // reloaded.
  for (ZyMaterial* material : MaterialsOfMeshTree(*found->mesh)) {
    material->slots[static_cast<size_t>(unit)].lodBias = bias;
  }
  return BiasResult::kSet;
}

}  // namespace zy
