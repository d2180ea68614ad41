// WorldTextureUsers: the texture database's view of the scene (its
// TextureUsers): the world objects, whose mesh materials the world-object
// texture commands rename and reload, and the visuals, whose textures a
// reinit loads again with the world's. A reference draws its base's mesh
// and is left to its base. Each call takes the world lock when one is given.
#pragma once

#include "render/texture/texture_users.hpp"

namespace zy {

class WorldGate;
class ZyTextureDB;
class ZyVisualDB;
class ZyWorldData;

class WorldTextureUsers : public TextureUsers {
 public:
  WorldTextureUsers(ZyWorldData& world, ZyVisualDB& visuals, ZyTextureDB& textures,
                    WorldGate* gate = nullptr);

  // The database deleted the textures: every slot forgets its old name
  // and loads its texture again.
  void ReloadTextures() override;
  // The slots of the primary objects' mesh materials named `old_name`.
  void SwapWorldObjectTexture(std::u16string_view old_name, std::u16string_view new_name) override;
  // Slot i of the mesh materials (sub-meshes too) of every primary object
  // whose mesh material names `match` gets names[i], for the first 16 names.
  void SetWorldObjectTextures(std::u16string_view match,
                              std::span<const std::u16string> names) override;
  // The bias of one unit (0 to 15, else logged and nothing changes) in the
  // object's mesh material and its sub-meshes'.
  BiasResult SetWorldObjectMipBias(std::u16string_view object, int unit, float bias) override;

 private:
  ZyWorldData& m_world;
  ZyVisualDB& m_visuals;
  ZyTextureDB& m_textures;
  WorldGate* m_gate;
};

}  // namespace zy
