// Joins the texture database to the rest of the engine: its commands, the
// file bin it reads while one is enabled, and the load batch's "jpg" and
// "png" kinds with the pending-texture step of each tick.
#pragma once

namespace zy {

class AssetSystem;
class GlStateCache;
class ZyCommandProcessor;
class ZyTextureDB;

void ConnectTextureDB(ZyTextureDB& textures, AssetSystem& assets, ZyCommandProcessor& commands,
                      GlStateCache& cache);
// Before the database goes: the asset system no longer reaches it.
void DisconnectTextureDB(AssetSystem& assets);

}  // namespace zy
