// Mesh connections to the asset system and the commands.
#include "render/mesh/mesh_setup.hpp"

#include <memory>

#include "assets/asset_system.hpp"
#include "render/mesh/mesh_commands.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "render/mesh/system_file_commands.hpp"
#include "render/mesh/visual_file_loader.hpp"
#include "render/texture/texture_db.hpp"
#include "render/world/world_file_loader.hpp"
#include "render/world/world_texture_users.hpp"
#include "scene/particles/particle_file_loader.hpp"
#include "scene/particles/particle_system_db.hpp"
#include "scene/world/world_data.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// The system file loaders with the renderer they prepare meshes with.
struct SystemFileLoaders {
  // The renderer is declared first, so it is already built when the visual and world loaders are
  // handed a reference to it; reordering the members would pass them an unconstructed renderer.
  explicit SystemFileLoaders(const MeshConnections& c)
      : meshes(c.state, c.textures),
        visuals(c.assets, c.visuals, meshes, c.textures, c.clock),
        worlds(c.assets, c.world, meshes, c.commands),
        textureUsers(c.world, c.visuals, c.textures, c.gate) {}

  MeshRenderer meshes;
  VisualFileLoader visuals;
  WorldFileLoader worlds;
  WorldTextureUsers textureUsers;
};

}  // namespace

void ConnectMeshes(const MeshConnections& c) {
  // One shared block holds the renderer, both loaders and the texture users, so whichever handler
  // outlives the others keeps all of them alive together.
  auto loaders = std::make_shared<SystemFileLoaders>(c);
  // Aliasing constructor: points at the visual loader but shares ownership of the whole struct.
  std::shared_ptr<VisualFileLoader> visuals(loaders, &loaders->visuals);
  AssetKindHandler dvb;
  // Each handler captures the shared pointer by value, which is what ties the loaders' lifetime to
  // the registered kind.
  dvb.load = [visuals](const AssetLoadContext& context) { return visuals->LoadOnWorker(context); };
  dvb.integrate = [visuals](LoadedAsset& asset) { visuals->Integrate(asset); };
  c.assets.Kinds().Register(u"dvb", dvb);
  std::shared_ptr<WorldFileLoader> worlds(loaders, &loaders->worlds);
  AssetKindHandler zyx;
  zyx.load = [worlds](const AssetLoadContext& context) { return worlds->LoadOnWorker(context); };
  zyx.integrate = [worlds](LoadedAsset& asset) { worlds->Integrate(asset); };
  c.assets.Kinds().Register(u"zyx", zyx);
  ZyTextureDB& textures = c.textures;
  // The texture database is captured by reference, so it must outlive the world's use of this
  // release callback.
  c.world.SetReleaseMesh([&textures](CZyMesh& mesh) { ReleaseMeshTextures(mesh, textures); });
  // The handlers that hold the loaders outlive the texture database.
  textures.SetUsers(&loaders->textureUsers);
  std::shared_ptr<ParticleFileLoader> particles;
  // Without a particle database the particle pointer stays null, and LoadSystemFile's ".psy"
  // branch then falls through to its log line.
  if (c.particles) {
    // The particle database draws from the command processor's own generator.
    c.particles->UseRandom(&c.commands.Random());
    particles = std::make_shared<ParticleFileLoader>(c.assets, *c.particles);
  }
  RegisterSystemFileCommands(c.commands, visuals, worlds, particles);
  RegisterMeshCommands(c.commands, c.state, c.visuals, c.world);
}

}  // namespace zy
