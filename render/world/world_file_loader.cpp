// Loading world files and the companion script that comes with them.
#include "render/world/world_file_loader.hpp"

#include "assets/asset_system.hpp"
#include "assets/file_io.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "render/texture/texture_db.hpp"
#include "scene/world/world_file.hpp"
#include "script/command_processor.hpp"

namespace zy {

// Loads a world file either directly or in two steps through the asset loader: the worker reads
// the whole file into a bundle, and the main thread swaps it into the world data. Both paths end
// in the same Replace followed by preparing the visible primary meshes. The direct path also
// refuses names that leave the asset folder, logs success and runs the companion script.
WorldFileLoader::WorldFileLoader(AssetSystem& assets, ZyWorldData& world, MeshRenderer& meshes,
                                 ZyCommandProcessor& commands)
    : m_assets(assets), m_world(world), m_meshes(meshes), m_commands(commands) {}

bool WorldFileLoader::LoadSystemFile(std::u16string_view name) {
  // Checked before any path is built or opened.
  if (!StaysBelowFolder(name)) {
    LogLinePair(u"LoadSystemFile refused a name outside the asset path", name);
    return false;
  }
  ZyFileIO file;
  ZyWorldFile loaded;
  const std::u16string path = m_assets.AssetPath() + std::u16string(name);
  // The world is read into a local first, so a failure here returns with the current world
  // untouched.
  if (!file.OpenStreamed(m_assets.FileBin(), path) || !ReadWorldFile(file, loaded)) {
    LogLinePair(u"LoadSystemFile Failed to load:", name);
    return false;
  }
  file.Close();
  m_world.Replace(std::move(loaded.objects), std::move(loaded.tree));
  PrepareMeshes();
  LogLinePair(u"LoadSystemFile loaded:", name);
  RunCompanionScript(name);
  return true;
}

std::unique_ptr<AssetObject> WorldFileLoader::LoadOnWorker(const AssetLoadContext& context) {
  auto bundle = std::make_unique<WorldBundle>();
  if (!context.file || !ReadWorldFile(*context.file, bundle->world)) {
    LogLinePair(u"Threaded Loader cannot read world file", context.path);
    return nullptr;
  }
  return bundle;
}

void WorldFileLoader::Integrate(LoadedAsset& asset) {
  // An object of another type is ignored and the world stays as it was.
  auto* bundle = dynamic_cast<WorldBundle*>(asset.object.get());
  if (!bundle) return;
  m_world.Replace(std::move(bundle->world.objects), std::move(bundle->world.tree));
  PrepareMeshes();
}

void WorldFileLoader::PrepareMeshes() {
  for (CZyMesh* mesh : m_world.PrimaryObjectMeshes()) {
    // Meshes with a nonzero hidden value are skipped.
    if (mesh->hidden == 0) m_meshes.PrepareAll(*mesh);
  }
}

void WorldFileLoader::RunCompanionScript(std::u16string_view name) {
  const std::u16string extension = ExtensionOf(name);
  std::u16string script(name.substr(0, name.size() - extension.size()));
  script += u"scp";
  m_commands.RunStartupScript(script);
}

void ReleaseMeshTextures(CZyMesh& mesh, ZyTextureDB& textures) {
  if (!mesh.material) return;
  for (TextureSlot& slot : mesh.material->slots) {
    // A slot holding 0 has no GL texture to give back.
    if (slot.glTexture != 0) textures.ReleaseTexture(slot.glTexture);
  }
}

}  // namespace zy
