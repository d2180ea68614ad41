// Mesh connections to the asset system and the commands.
#include "render/mesh/mesh_setup.hpp"

#include <memory>

#include "assets/asset_system.hpp"
#include "render/mesh/mesh_commands.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "render/mesh/system_file_commands.hpp"
#include "render/mesh/visual_file_loader.hpp"

namespace zy {
namespace {

// The loader with the renderer it prepares meshes with.
class OwningVisualFileLoader : public VisualFileLoader {
 public:
  OwningVisualFileLoader(const MeshConnections& c, std::unique_ptr<MeshRenderer> meshes)
      : VisualFileLoader(c.assets, c.visuals, *meshes, c.textures, c.clock),
        m_meshes(std::move(meshes)) {}

 private:
  std::unique_ptr<MeshRenderer> m_meshes;
};

}  // namespace

void ConnectMeshes(const MeshConnections& c) {
  auto loader = std::make_shared<OwningVisualFileLoader>(
      c, std::make_unique<MeshRenderer>(c.state, c.textures));
  AssetKindHandler dvb;
  dvb.load = [loader](const AssetLoadContext& context) { return loader->LoadOnWorker(context); };
  dvb.integrate = [loader](LoadedAsset& asset) { loader->Integrate(asset); };
  c.assets.Kinds().Register(u"dvb", dvb);
  RegisterSystemFileCommands(c.commands, loader);
  RegisterMeshCommands(c.commands, c.state, c.visuals, c.world);
}

}  // namespace zy
