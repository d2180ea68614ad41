// Loading visual files, at once and through the load batch.
#include "render/mesh/visual_file_loader.hpp"

#include "assets/asset_system.hpp"
#include "assets/file_io.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "render/texture/texture_db.hpp"
#include "scene/mesh/visual_file.hpp"
#include "scene/records/visual_db.hpp"

namespace zy {

VisualFileLoader::VisualFileLoader(AssetSystem& assets, ZyVisualDB& visuals, MeshRenderer& meshes,
                                   ZyTextureDB& textures, Clock& clock)
    : m_assets(assets),
      m_visuals(visuals),
      m_meshes(meshes),
      m_textures(textures),
      m_clock(clock) {}

// The file is read before the database is emptied, so a file that does not
// load leaves every visual where it was. A loose file is streamed straight
// into the mesh arrays.
bool VisualFileLoader::LoadSystemFile(std::u16string_view name, bool replace_all) {
  ZyFileIO file;
  std::vector<std::unique_ptr<ZyVisual>> visuals;
  const std::u16string path = m_assets.AssetPath() + std::u16string(name);
  if (!file.OpenStreamed(m_assets.FileBin(), path) || !ReadVisualFile(file, visuals)) {
    LogLinePair(u"LoadSystemFile Failed to load:", name);
    return false;
  }
  file.Close();
  if (replace_all) m_visuals.RemoveAll();
  const auto meshes = Add(std::move(visuals));
  LogLinePair(u"LoadSystemFile loaded:", name);
  Prepare(meshes);
  return true;
}

std::unique_ptr<AssetObject> VisualFileLoader::LoadOnWorker(const AssetLoadContext& context) {
  auto bundle = std::make_unique<VisualBundle>();
  if (!context.file || !ReadVisualFile(*context.file, bundle->visuals)) {
    LogLinePair(u"Threaded Loader cannot read visual file", context.path);
    return nullptr;
  }
  QueueTextures(*bundle, context.cancel);
  return bundle;
}

// Textures already in the database are left alone: asking for them again
// would count a use nothing gives back.
void VisualFileLoader::QueueTextures(const VisualBundle& bundle, const std::atomic<bool>& cancel) {
  for (const auto& visual : bundle.visuals) {
    for (const auto& mesh : VisualMeshes(*visual)) {
      if (!mesh->material) continue;
      for (const TextureSlot& slot : mesh->material->slots) {
        if (cancel.load()) return;
        if (slot.textureName.empty() || m_textures.FindByName(slot.textureName) != 0) continue;
        TextureRequest request;
        request.name = slot.textureName;
        request.compress = mesh->material->compressTextures != 0;
        request.anisotropy = m_textures.DeviceAnisotropy();
        request.createNow = false;
        m_textures.LoadTexture(request);
      }
    }
  }
}

void VisualFileLoader::Integrate(LoadedAsset& asset) {
  auto* bundle = dynamic_cast<VisualBundle*>(asset.object.get());
  if (bundle) Prepare(Add(std::move(bundle->visuals)));
}

// The meshes are collected before the visuals go in: a later visual of the
// same name may replace an earlier one, and its meshes with it.
std::vector<std::shared_ptr<CZyMesh>> VisualFileLoader::Add(
    std::vector<std::unique_ptr<ZyVisual>> visuals) {
  std::vector<std::shared_ptr<CZyMesh>> meshes;
  for (const auto& visual : visuals) {
    for (auto& mesh : VisualMeshes(*visual)) meshes.push_back(std::move(mesh));
  }
  m_visuals.AddLoaded(std::move(visuals), m_clock.NowMs());
  return meshes;
}

void VisualFileLoader::Prepare(const std::vector<std::shared_ptr<CZyMesh>>& meshes) {
  for (const auto& mesh : meshes) m_meshes.Prepare(*mesh);
}

}  // namespace zy
