// VisualFileLoader: brings visual files (".dvb") into the visual database,
// either at once (LoadSystemFile) or through the load batch (the "dvb"
// kind: read and textures decoded on the loader's worker, added and
// prepared on the main thread). A file is taken whole or not at all: a
// file that stops short or holds a refused mesh changes nothing.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "assets/asset_kinds.hpp"
#include "scene/records/visual.hpp"

namespace zy {

class AssetSystem;
class Clock;
class MeshRenderer;
class ZyTextureDB;
class ZyVisualDB;

// What the worker hands to the main thread.
struct VisualBundle : AssetObject {
  std::vector<std::unique_ptr<ZyVisual>> visuals;
};

class VisualFileLoader {
 public:
  VisualFileLoader(AssetSystem& assets, ZyVisualDB& visuals, MeshRenderer& meshes,
                   ZyTextureDB& textures, Clock& clock);
  virtual ~VisualFileLoader() = default;

  // Reads asset path + name (the file bin first); on success, with
  // replace_all, empties the database first; adds the visuals, logs
  // "LoadSystemFile loaded:" and prepares every mesh. Else logs
  // "LoadSystemFile Failed to load:".
  bool LoadSystemFile(std::u16string_view name, bool replace_all);

  // Worker thread: the bundle, its textures queued for a later tick.
  std::unique_ptr<AssetObject> LoadOnWorker(const AssetLoadContext& context);
  // Main thread: adds the bundle's visuals and prepares their meshes.
  void Integrate(LoadedAsset& asset);

 private:
  void QueueTextures(const VisualBundle& bundle, const std::atomic<bool>& cancel);
  // The visuals' meshes (sub-meshes too) outlive a visual that a later one
  // of the same name replaces.
  std::vector<std::shared_ptr<CZyMesh>> Add(std::vector<std::unique_ptr<ZyVisual>> visuals);
  void Prepare(const std::vector<std::shared_ptr<CZyMesh>>& meshes);

  AssetSystem& m_assets;
  ZyVisualDB& m_visuals;
  MeshRenderer& m_meshes;
  ZyTextureDB& m_textures;
  Clock& m_clock;
};

}  // namespace zy
