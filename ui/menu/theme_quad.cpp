// Theme quads: a four-corner mesh with one coordinate set, its texture
// loaded by the mesh renderer from the material's first slot.
#include "ui/menu/theme_quad.hpp"

#include <algorithm>

#include "render/mesh/material_textures.hpp"
#include "render/texture/texture_db.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/records/material.hpp"
#include "ui/menu/menu_painter.hpp"

namespace zy {

// Each corner takes five floats: x and y at offsets 0 and 1 (from SetCorners), u and v at offsets
// 3 and 4 (from SetTexCoords). Offset 2 is never written after the zero fill, and strideBytes is
// four times the format's stride.
ThemeQuad::ThemeQuad(std::u16string texture, const ThemeElement& element, float width, float height)
    : m_element(element), m_width(width), m_height(height), m_mesh(std::make_unique<CZyMesh>()) {
  CZyMesh& mesh = *m_mesh;
  mesh.format = std::make_unique<CZyVertex>();
  mesh.format->normals = 0;
  mesh.format->texCoordSets = 1;
  mesh.format->stride = mesh.format->ComputeStride();
  mesh.strideBytes = mesh.format->stride * 4;
  mesh.bufferMode = kBufferModeClient;
  mesh.indices.type = kIndexType32;
  // With corners 0 top left, 1 top right, 2 bottom right and 3 bottom left, this gives two
  // triangles: top left, top right, bottom left; then bottom left, top right, bottom right.
  mesh.indices.indices32 = {0, 1, 3, 3, 1, 2};
  // The buffer must hold 4 × 5 = 20 floats before SetCorners runs, matching vertexCount and
  // floatCount.
  mesh.vertices.assign(20, 0.0f);
  mesh.vertexCount = 4;
  mesh.floatCount = 20;
  mesh.material = std::make_unique<ZyMaterial>();
  ZyMaterial& material = *mesh.material;
  material.cullFaces = false;
  material.color.blendMode = kBlendModeAlpha;
  // With no name, slot 0 stays empty, so Draw never loads a texture and u and v stay zero.
  if (!texture.empty()) {
    material.slots[0].textureName = std::move(texture);
    material.slots[0].coordSet = 0;
  }
  material.MarkChanged();
  material.UpdateEffectiveColor(0);
  // Corners are written only after the vertex buffer is sized.
  SetCorners();
}

ThemeQuad::~ThemeQuad() = default;

void ThemeQuad::Resize(float width, float height) {
  m_width = width;
  m_height = height;
  SetCorners();
}

// Repeats the constructor's MarkChanged and UpdateEffectiveColor(0) steps in the same order after
// changing the blend mode.
void ThemeQuad::SetBlendMode(int mode) {
  m_mesh->material->color.blendMode = mode;
  m_mesh->material->MarkChanged();
  m_mesh->material->UpdateEffectiveColor(0);
}

// Corners clockwise from the top left; y grows downwards on screen.
void ThemeQuad::SetCorners() {
  std::vector<float>& v = m_mesh->vertices;
  const float xs[4] = {0, m_width, m_width, 0};
  const float ys[4] = {0, 0, m_height, m_height};
  for (int i = 0; i < 4; ++i) {
    v[size_t(i) * 5] = xs[i];
    v[size_t(i) * 5 + 1] = ys[i];
  }
  m_mesh->bounds = ZyBox({0, 0, 0}, {m_width, m_height, 0});
}

// Example: element p0=64, p1=128, p2=96, p3=32 on a 256×256 texture gives u 0.25 to 0.5 and v
// 0.125 to 0.375, with the smaller v on the top corners. Draw calls this only with a width and
// height above zero.
void ThemeQuad::SetTexCoords(float texture_width, float texture_height) {
  const float u0 = m_element.p0 / texture_width, u1 = m_element.p1 / texture_width;
  const float v0 = std::min(m_element.p2, m_element.p3) / texture_height;
  const float v1 = std::max(m_element.p2, m_element.p3) / texture_height;
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  std::vector<float>& v = m_mesh->vertices;
  for (int i = 0; i < 4; ++i) {
    v[size_t(i) * 5 + 3] = us[i];
    v[size_t(i) * 5 + 4] = vs[i];
  }
  m_coordsSet = true;
}

void ThemeQuad::Draw(MenuPainter& painter, ZyTextureDB& textures, const Matrix16& world,
                     const float rgba[4]) {
  ZyMaterial& material = *m_mesh->material;
  // Texture coordinates do not depend on the quad's size, so Resize leaves m_coordsSet as it is
  // and nothing here is redone.
  if (!m_coordsSet && !material.slots[0].textureName.empty()) {
    LoadMaterialTextures(material, textures);
    // The texture is found by the GL name held in slot 0 after loading; a null result or a zero
    // size leaves the coordinates at zero.
    const ZyTexture* texture = textures.FindByGlName(material.slots[0].glTexture);
    if (texture && texture->width > 0 && texture->height > 0) {
      SetTexCoords(float(texture->width), float(texture->height));
    }
    m_coordsSet = true;  // a texture that does not load is not asked for every frame
  }
  painter.Draw(*m_mesh, world, rgba);
}

}  // namespace zy
