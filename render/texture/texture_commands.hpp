// Script commands of the texture database: PreloadTexture, DeleteTexture,
// ReinitAllTextures, SetTexturePath, the world-object texture commands
// (through the database's TextureUsers) and SetMipMapBiasOffsetOverall.
#pragma once

namespace zy {

class GlStateCache;
class ZyCommandProcessor;
class ZyTextureDB;

void RegisterTextureCommands(ZyCommandProcessor& commands, ZyTextureDB& textures,
                             GlStateCache& cache);

}  // namespace zy
