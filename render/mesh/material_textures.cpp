// Loading and giving back the textures of material slots.
#include "render/mesh/material_textures.hpp"

#include "render/texture/texture_db.hpp"
#include "scene/records/material.hpp"

namespace zy {

void LoadMaterialTextures(ZyMaterial& material, ZyTextureDB& textures) {
  for (TextureSlot& slot : material.slots) {
    // Skipping slots that already hold a texture keeps the count at one use per slot; a slot that
    // LoadTexture leaves at 0 is tried again on the next call.
    if (slot.textureName.empty() || slot.glTexture != 0) continue;
    TextureRequest request;
    request.name = slot.textureName;
    request.mipLevels = 10;
    request.compress = material.compressTextures != 0;
    request.anisotropy = textures.DeviceAnisotropy();
    slot.glTexture = textures.LoadTexture(request);
  }
}

void ReleaseSlotTexture(TextureSlot& slot, ZyTextureDB& textures) {
  if (slot.glTexture != 0) textures.ReleaseTexture(slot.glTexture);
  // Zeroed in every case, so a second call releases nothing.
  slot.glTexture = 0;
}

}  // namespace zy
