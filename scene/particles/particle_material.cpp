// The particle material.
#include "scene/particles/particle_material.hpp"

namespace zy {

std::unique_ptr<ZyMaterial> MakeParticleMaterial(const std::u16string& texture,
                                                 int32_t blend_mode) {
  auto material = std::make_unique<ZyMaterial>();
  material->SetAmbient(0, 0, 0, 1);
  material->SetDiffuse(0, 0, 0, 1);
  material->SetSpecular(0, 0, 0, 1);
  material->SetEmission(0, 0, 0, 1);
  material->color.blendMode = blend_mode;
  material->slots[0].textureName = texture;
  material->slots[0].envMode = kTextureEnvModulate;
  material->slots[0].coordSet = 0;
  material->cullFaces = false;  // a sprite turned by its keys still shows
  // With no pulse, UpdateEffectiveColor copies color into the effective colour only while a change
  // is marked, so marking first makes the black colours and blend mode take effect before the
  // material is returned.
  material->MarkChanged();
  material->UpdateEffectiveColor(0);
  return material;
}

}  // namespace zy
