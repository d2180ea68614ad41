// Levels, materials and colour components for the world-object commands.
#include "scene/world/world_mesh_settings.hpp"

namespace zy {
namespace {

// Depth-first, each mesh before its sub-meshes. Null sub-mesh slots are skipped.
void CollectMeshTree(CZyMesh& mesh, std::vector<CZyMesh*>& out) {
  out.push_back(&mesh);
  for (auto& sub : mesh.subMeshes) {
    if (sub) CollectMeshTree(*sub, out);
  }
}

}  // namespace

// For example, with two sub-meshes: level 2 gives subMeshes[1], level 3 gives nothing, and level
// -1 gives the mesh, both sub-meshes and their own sub-meshes.
std::vector<CZyMesh*> MeshesAtLevel(CZyMesh& mesh, int level) {
  std::vector<CZyMesh*> meshes;
  if (level < 0) {
    CollectMeshTree(mesh, meshes);
  } else if (level == 0) {
    meshes.push_back(&mesh);
  } else if (static_cast<size_t>(level) <= mesh.subMeshes.size()) {
    // A null sub-mesh in that slot also gives an empty result.
    if (CZyMesh* sub = mesh.subMeshes[static_cast<size_t>(level) - 1].get()) meshes.push_back(sub);
  }
  return meshes;
}

std::vector<ZyMaterial*> MaterialsOfMeshTree(CZyMesh& mesh) {
  std::vector<ZyMaterial*> materials;
  for (CZyMesh* each : MeshesAtLevel(mesh, -1)) {
    if (each->material) materials.push_back(each->material.get());
  }
  return materials;
}

bool IsMaterialColorComponent(int component) { return component >= 0 && component <= 3; }

void SetMaterialColorComponent(ZyMaterial& material, int component, const Rgba& rgba) {
  const auto [r, g, b, a] = rgba;
  switch (component) {
    case 0: material.SetAmbient(r, g, b, a); break;
    case 1: material.SetDiffuse(r, g, b, a); break;
    case 2: material.SetEmission(r, g, b, a); break;
    case 3: material.SetSpecular(r, g, b, a); break;
    default: break;
  }
}

// The empty check keeps an empty name from matching every material whose slots have no texture
// name.
bool FirstSlotsNameTexture(const ZyMaterial& material, std::u16string_view texture) {
  if (texture.empty()) return false;
  return material.slots[0].textureName == texture || material.slots[1].textureName == texture;
}

}  // namespace zy
