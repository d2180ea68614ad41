// Walking the node tree, placing each mesh and giving it its material.
#include "tools/dvb_convert/visual_builder.hpp"

#include <set>
#include <vector>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "tools/dvb_convert/material_builder.hpp"
#include "tools/dvb_convert/mesh_builder.hpp"

namespace zy {
namespace {

// Row-vector form of a -90 degree turn about X: +Z goes to +Y, +Y to -Z.
constexpr Matrix4 kZUpToYUp = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};

struct PlacedNode {
  const aiNode* node;
  Matrix4 world;  // the model node's placement, units not yet scaled
};

float Determinant3(const Matrix4& m) {
  return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
         m[2] * (m[4] * m[9] - m[5] * m[8]);
}

class VisualBuilder {
 public:
  VisualBuilder(const aiScene& scene, const VisualSettings& settings, TextureExporter& textures)
      : m_scene(scene), m_settings(settings), m_textures(textures) {}

  std::unique_ptr<ZyVisual> Build();

 private:
  bool AddMeshes(const PlacedNode& placed);
  bool AddTexture(const aiMaterial& material, CZyMesh& mesh, const std::u16string& node_name);
  std::u16string UniqueNodeName(const aiNode& node);

  const aiScene& m_scene;
  const VisualSettings& m_settings;
  TextureExporter& m_textures;
  std::unique_ptr<ZyVisual> m_visual;
  std::set<std::u16string> m_nodeNames;
};

// Depth first in the model's order, without recursion: a model's nesting
// depth is its author's choice.
std::unique_ptr<ZyVisual> VisualBuilder::Build() {
  m_visual = std::make_unique<ZyVisual>(m_settings.name);
  const Matrix4 axes = m_settings.zUp ? kZUpToYUp : kIdentityMatrix4;
  std::vector<PlacedNode> pending{
      {m_scene.mRootNode, Multiply(ToMatrix4(m_scene.mRootNode->mTransformation), axes)}};
  while (!pending.empty()) {
    const PlacedNode placed = pending.back();
    pending.pop_back();
    if (!AddMeshes(placed)) return nullptr;
    for (unsigned i = placed.node->mNumChildren; i-- > 0;) {
      const aiNode* child = placed.node->mChildren[i];
      pending.push_back({child, Multiply(ToMatrix4(child->mTransformation), placed.world)});
    }
  }
  if (m_visual->NodeCount() == 0) {
    LogLinePair(u"BuildVisual found no triangle mesh for visual", m_settings.name);
    return nullptr;
  }
  m_visual->RecomputeBounds();
  return std::move(m_visual);
}

// The unit scale goes into the vertices and the frame's translation, so
// frames keep the model's own rotation and scale only and normals stay
// unit length.
bool VisualBuilder::AddMeshes(const PlacedNode& placed) {
  Matrix4 frame = placed.world;
  for (int i = 12; i < 15; ++i) frame[i] *= m_settings.scale;
  const bool mirrored = Determinant3(frame) < 0.0f;
  for (unsigned i = 0; i < placed.node->mNumMeshes; ++i) {
    const unsigned index = placed.node->mMeshes[i];
    if (index >= m_scene.mNumMeshes) continue;
    const aiMesh& source = *m_scene.mMeshes[index];
    std::shared_ptr<CZyMesh> mesh = BuildMeshGeometry(source, m_settings.scale, mirrored);
    if (!mesh) continue;
    auto node = std::make_unique<ZyNode>();
    node->Frame().name = UniqueNodeName(*placed.node);
    node->Frame().matrix = frame;
    node->SetBindMatrix(frame);
    if (source.mMaterialIndex < m_scene.mNumMaterials) {
      const aiMaterial& material = *m_scene.mMaterials[source.mMaterialIndex];
      SetMaterialColours(material, *mesh->material);
      if (!AddTexture(material, *mesh, node->Frame().name)) return false;
    }
    node->SetMesh(std::move(mesh));
    m_visual->AppendNode(std::move(node));
  }
  return true;
}

// Slot 0 draws the base-colour texture with the mesh's one coordinate set.
bool VisualBuilder::AddTexture(const aiMaterial& material, CZyMesh& mesh,
                               const std::u16string& node_name) {
  const std::optional<std::string> reference = BaseColourTexture(material);
  if (!reference) return true;
  if (mesh.format->texCoordSets == 0) {
    LogLinePair(u"BuildVisual leaves out a texture of a mesh without texture coordinates", node_name);
    return true;
  }
  const std::optional<std::u16string> name = m_textures.Export(*reference);
  if (!name) return false;
  mesh.material->slots[0].textureName = *name;
  mesh.material->slots[0].coordSet = 0;
  return true;
}

// Nodes are found by name, so each name is used once: the model's node
// name, then with "_1", "_2", ... for a second mesh or a repeated name.
std::u16string VisualBuilder::UniqueNodeName(const aiNode& node) {
  const std::u16string base = node.mName.length > 0 ? Utf8ToUtf16(node.mName.C_Str()) : u"Node";
  std::u16string name = base;
  for (int n = 1; m_nodeNames.count(name) > 0; ++n) name = base + u"_" + FormatInt(n);
  m_nodeNames.insert(name);
  return name;
}

}  // namespace

Matrix4 ToMatrix4(const aiMatrix4x4& m) {
  Matrix4 out{};
  for (unsigned row = 0; row < 4; ++row) {
    for (unsigned col = 0; col < 4; ++col) out[col * 4 + row] = m[row][col];
  }
  return out;
}

std::unique_ptr<ZyVisual> BuildVisual(const aiScene& scene, const VisualSettings& settings,
                                      TextureExporter& textures) {
  return VisualBuilder(scene, settings, textures).Build();
}

}  // namespace zy
