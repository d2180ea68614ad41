// ThemeQuad: one rectangle of the theme texture drawn as a quad of a given
// size. A theme element is a pixel rectangle: p0 and p1 are the left and
// right columns, p2 and p3 the two rows (either order; the smaller is the
// upper edge, rows counted from the top of the image). The texture's size is
// only known once it is loaded, so the texture coordinates are set on the
// first draw after that. Frames use it for their background; widgets for
// their decorations.
#pragma once

#include <memory>
#include <string>

#include "render/gl/matrix16.hpp"
#include "ui/theme/ui_theme.hpp"

namespace zy {

class CZyMesh;
class MenuPainter;
class ZyTextureDB;

class ThemeQuad {
 public:
  // No texture name: an untextured quad.
  ThemeQuad(std::u16string texture, const ThemeElement& element, float width, float height);
  virtual ~ThemeQuad();
  ThemeQuad(const ThemeQuad&) = delete;
  ThemeQuad& operator=(const ThemeQuad&) = delete;

  void Resize(float width, float height);
  void SetBlendMode(int mode);
  // Draws at `world` (its top-left corner) in the colour given.
  void Draw(MenuPainter& painter, ZyTextureDB& textures, const Matrix16& world,
            const float rgba[4]);
  const CZyMesh& Mesh() const { return *m_mesh; }

 private:
  void SetCorners();
  void SetTexCoords(float texture_width, float texture_height);

  ThemeElement m_element;
  float m_width, m_height;
  std::unique_ptr<CZyMesh> m_mesh;
  bool m_coordsSet = false;
};

}  // namespace zy
