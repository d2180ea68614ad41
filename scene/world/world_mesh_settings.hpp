// The drawing settings that world-object commands give a mesh and its
// levels of detail (sub-meshes): which levels a per-level setting reaches
// and the material colours picked by component number.
#pragma once

#include <string_view>
#include <vector>

#include "scene/mesh/mesh.hpp"

namespace zy {

// Level 0 or below: the mesh; below 0 also every sub-mesh; k from 1: the
// k-th sub-mesh only. Empty when there is no k-th sub-mesh.
std::vector<CZyMesh*> MeshesAtLevel(CZyMesh& mesh, int level);
// The mesh's material and those of all its sub-meshes that have one.
std::vector<ZyMaterial*> MaterialsOfMeshTree(CZyMesh& mesh);

// The authored colour components: 0 ambient, 1 diffuse, 2 emission,
// 3 specular.
bool IsMaterialColorComponent(int component);
// Sets that component (marking the material changed); any other number
// changes nothing.
void SetMaterialColorComponent(ZyMaterial& material, int component, const Rgba& rgba);

// Whether slot 0 or slot 1 names the texture (never for an empty name).
bool FirstSlotsNameTexture(const ZyMaterial& material, std::u16string_view texture);

}  // namespace zy
