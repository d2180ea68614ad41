// The texture database's connections to the asset system and the commands.
#include "render/texture/texture_setup.hpp"

#include "assets/asset_system.hpp"
#include "render/texture/texture_commands.hpp"
#include "render/texture/texture_db.hpp"

namespace zy {

void ConnectTextureDB(ZyTextureDB& textures, AssetSystem& assets, ZyCommandProcessor& commands,
                      GlStateCache& cache) {
  const AssetSystem* reader = &assets;
  textures.Source().SetFileBin([reader] { return reader->FileBin(); });
  // The loader's worker decodes; the batch's tick step creates the texture.
  AssetKindHandler image;
  image.load = [&textures](const AssetLoadContext& context) -> std::unique_ptr<AssetObject> {
    textures.QueueTexture(context.path);
    return nullptr;
  };
  assets.Kinds().Register(u"jpg", image);
  assets.Kinds().Register(u"png", image);
  assets.SetPendingTextures(&textures);
  RegisterTextureCommands(commands, textures, cache);
}

void DisconnectTextureDB(AssetSystem& assets) {
  assets.Kinds().Register(u"jpg", {});
  assets.Kinds().Register(u"png", {});
  assets.SetPendingTextures(nullptr);
}

}  // namespace zy
