// MenuPainter: draws the menus' meshes (texts, theme quads) in the 2D pass.
// Menu meshes use one texture slot and no lighting, so the pass sets the
// shared state once (Begin) and each mesh only changes its blend mode, its
// texture, the current colour and the matrix before its draw call. Meshes
// of the menu layout (in memory: position and one coordinate set) share
// the client arrays the first of them set, and only point them at their own
// vertices; any other mesh is bound and drawn by the mesh renderer.
#pragma once

#include "render/gl/matrix16.hpp"

namespace zy {

class CZyMesh;
class MeshRenderer;
class ZyStateManager;

class MenuPainter {
 public:
  MenuPainter(ZyStateManager& state, MeshRenderer& meshes);
  virtual ~MenuPainter() = default;
  MenuPainter(const MenuPainter&) = delete;
  MenuPainter& operator=(const MenuPainter&) = delete;

  // Once per pass: colour tracking, alpha to coverage and culling off, the
  // texture units above the first emptied; the arrays are set afresh.
  void Begin();
  // Draws at `world` in the colour given (alpha already faded). A mesh
  // without a material is not drawn.
  void Draw(CZyMesh& mesh, const Matrix16& world, const float rgba[4]);

 private:
  static bool MenuLayout(const CZyMesh& mesh);
  void DrawMenuLayout(CZyMesh& mesh);

  ZyStateManager& m_state;
  MeshRenderer& m_meshes;
  bool m_arraysSet = false;  // the client arrays hold the menu layout
};

}  // namespace zy
