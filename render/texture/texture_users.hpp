// The scene side of texture names, as the texture database and its commands
// see it: world objects and visuals whose materials name textures.
// WorldTextureUsers (render/world) implements it; without one the database
// behaves as for an empty world.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zy {

class TextureUsers {
 public:
  virtual ~TextureUsers() = default;

  // After a reinit: loads again the textures of every world object's mesh,
  // then of every visual.
  virtual void ReloadTextures() = 0;
  // Every world-object material slot named `old_name` gets `new_name`;
  // changed materials reload their textures.
  virtual void SwapWorldObjectTexture(std::u16string_view old_name,
                                      std::u16string_view new_name) = 0;
  // For every primary world object with a slot named `match`: slot i gets
  // names[i] (sub-meshes too), then its textures reload.
  virtual void SetWorldObjectTextures(std::u16string_view match,
                                      std::span<const std::u16string> names) = 0;

  enum class BiasResult { kSet, kNoObject, kNoMesh };
  // The level-of-detail bias of a texture unit in the object's materials.
  virtual BiasResult SetWorldObjectMipBias(std::u16string_view object, int unit, float bias) = 0;
};

}  // namespace zy
