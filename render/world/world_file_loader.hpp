// WorldFileLoader: LoadSystemFile for world files (".zyx"). The file is read
// whole before anything is unloaded, so a file that does not open or does
// not read leaves the current world drawn ("LoadSystemFile Failed to
// load:"). Loaded, it replaces the world, its visible meshes are prepared
// for drawing, and its companion script (the same name with "scp") runs.
// Names are relative to the asset path and may not leave it. The load
// batch's "zyx" kind reads the file on the loader's worker and puts it in
// place on the main thread (the batch logs it and runs the companion).
#pragma once

#include <memory>
#include <string_view>

#include "assets/asset_kinds.hpp"
#include "scene/world/world_file.hpp"

namespace zy {

// What the worker hands to the main thread.
struct WorldBundle : AssetObject {
  ZyWorldFile world;
};

class AssetSystem;
class CZyMesh;
class MeshRenderer;
class ZyCommandProcessor;
class ZyTextureDB;
class ZyWorldData;

class WorldFileLoader {
 public:
  WorldFileLoader(AssetSystem& assets, ZyWorldData& world, MeshRenderer& meshes,
                  ZyCommandProcessor& commands);
  virtual ~WorldFileLoader() = default;

  bool LoadSystemFile(std::u16string_view name);

  // Worker thread: the whole file, or null after a log line.
  std::unique_ptr<AssetObject> LoadOnWorker(const AssetLoadContext& context);
  // Main thread: the world the worker read replaces the world.
  void Integrate(LoadedAsset& asset);

 private:
  void PrepareMeshes();
  void RunCompanionScript(std::u16string_view name);

  AssetSystem& m_assets;
  ZyWorldData& m_world;
  MeshRenderer& m_meshes;
  ZyCommandProcessor& m_commands;
};

// Gives back the GL textures a mesh material's slots hold.
void ReleaseMeshTextures(CZyMesh& mesh, ZyTextureDB& textures);

}  // namespace zy
