// Screen quad building and its layers.
#include "render/frame/screen_quad.hpp"

#include <algorithm>

#include "render/frame/coronas.hpp"
#include "render/texture/texture_db.hpp"
#include "scene/mesh/mesh.hpp"

namespace zy {
namespace {

constexpr int kImageCoords = 0;         // v grows down the screen
constexpr int kRenderTargetCoords = 1;  // v grows up the screen

}  // namespace

// The emission makes the quad show its textures at full strength whatever
// the lights are.
ScreenQuad::ScreenQuad(std::u16string name, int screen_width, int screen_height)
    : m_name(std::move(name)) {
  const float w = float(screen_width), h = float(screen_height);
  m_mesh = MakeQuadMesh(-w / 2, -h / 2, w, h, 2);
  ZyMaterial& material = *m_mesh->material;
  material.SetEmission(1, 1, 1, 1);
  material.compressTextures = 0;
  for (int layer = 0; layer < kLayers; ++layer)
    material.slots[size_t(layer)].coordSet = kImageCoords;
  material.MarkChanged();
  material.UpdateEffectiveColor(0);
  m_mesh->prepared = true;  // the layers load their own textures
  if (h > 0) m_aspectOffset = (w / h - 1.0f) / 2.0f;
}

ScreenQuad::~ScreenQuad() = default;

// Shown at screen size, a layer needs one level and no lossy compression.
void ScreenQuad::SetLayer(int layer, const std::u16string& texture, int env_mode,
                          ZyTextureDB& textures) {
  if (layer < 0 || layer >= kLayers) return;
  TextureSlot& slot = m_mesh->material->slots[size_t(layer)];
  slot.textureName = texture;
  slot.envMode = env_mode;
  slot.glTexture = 0;
  if (texture.empty()) return;
  slot.glTexture = textures.FindByName(texture);
  if (slot.glTexture != 0) return;
  TextureRequest request;
  request.name = texture;
  request.mipLevels = 1;
  request.compress = false;
  slot.glTexture = textures.LoadTexture(request);
}

void ScreenQuad::ResolveTextures(const ZyTextureDB& textures) {
  for (int layer = 0; layer < kLayers; ++layer) {
    TextureSlot& slot = m_mesh->material->slots[size_t(layer)];
    slot.glTexture = slot.textureName.empty() ? 0 : textures.FindByName(slot.textureName);
    const ZyTexture* record = slot.glTexture ? textures.FindByGlName(slot.glTexture) : nullptr;
    slot.coordSet = record && record->permanent ? kRenderTargetCoords : kImageCoords;
  }
}

ScreenQuads::ScreenQuads() = default;
ScreenQuads::~ScreenQuads() = default;

ScreenQuad& ScreenQuads::Add(std::unique_ptr<ScreenQuad> quad) {
  std::erase_if(m_quads, [&](const auto& q) { return q->Name() == quad->Name(); });
  m_quads.push_back(std::move(quad));
  return *m_quads.back();
}

ScreenQuad* ScreenQuads::Find(std::u16string_view name) const {
  for (const auto& quad : m_quads) {
    if (quad->Name() == name) return quad.get();
  }
  return nullptr;
}

}  // namespace zy
