// The textures a material's slots hold, from the texture database: loaded
// the way a prepared mesh loads them (ten mip levels, the material's
// compression, the device's anisotropy, created now) and given back one use
// at a time when a slot changes its name.
#pragma once

namespace zy {

class ZyMaterial;
class ZyTextureDB;
struct TextureSlot;

// Loads every named slot that holds no texture yet. A slot that has its
// texture keeps it, so loading again counts no further use.
void LoadMaterialTextures(ZyMaterial& material, ZyTextureDB& textures);
// Gives back the slot's texture (one use fewer) and leaves the slot without one.
void ReleaseSlotTexture(TextureSlot& slot, ZyTextureDB& textures);

}  // namespace zy
