// Screen quads: full-screen quads that the custom pipeline draws with up to
// four texture layers, each with its texture environment mode (ADD,
// MODULATE, SUBTRACT). A layer may show an image or a render target; render
// targets hold their rows bottom up, images top down, so each layer reads
// the coordinate set that shows its texture upright.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

class CZyMesh;
class ZyTextureDB;

class ScreenQuad {
 public:
  static constexpr int kLayers = 4;

  // Covers a screen of that size in the 2D view (origin at its centre).
  ScreenQuad(std::u16string name, int screen_width, int screen_height);
  virtual ~ScreenQuad();
  ScreenQuad(const ScreenQuad&) = delete;
  ScreenQuad& operator=(const ScreenQuad&) = delete;

  const std::u16string& Name() const { return m_name; }
  // Layer 0..3; an image texture that is not loaded yet is loaded now.
  void SetLayer(int layer, const std::u16string& texture, int env_mode, ZyTextureDB& textures);
  // Looks each layer's texture up again: render targets are rebuilt and
  // textures deleted while the quad lives.
  void ResolveTextures(const ZyTextureDB& textures);
  CZyMesh& Mesh() { return *m_mesh; }
  float AspectOffset() const { return m_aspectOffset; }

 private:
  std::u16string m_name;
  std::unique_ptr<CZyMesh> m_mesh;
  float m_aspectOffset = 0.0f;
};

class ScreenQuads {
 public:
  ScreenQuads();
  virtual ~ScreenQuads();

  // Replaces a quad of the same name.
  ScreenQuad& Add(std::unique_ptr<ScreenQuad> quad);
  ScreenQuad* Find(std::u16string_view name) const;
  size_t Count() const { return m_quads.size(); }
  void Clear() { m_quads.clear(); }

 private:
  std::vector<std::unique_ptr<ScreenQuad>> m_quads;
};

}  // namespace zy
