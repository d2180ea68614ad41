// Drawing a menu mesh with the least state that changes between meshes.
#include "ui/menu/menu_painter.hpp"

#include "render/gl/state_manager.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/records/material.hpp"

namespace zy {

MenuPainter::MenuPainter(ZyStateManager& state, MeshRenderer& meshes)
    : m_state(state), m_meshes(meshes) {}

void MenuPainter::Begin() {
  GlStateCache& cache = m_state.Cache();
  cache.EnableColorTracking(0);
  cache.SetAlphaToCoverage(0);
  m_state.Gl().Disable(GL_CULL_FACE);
  for (int unit = 1; unit < cache.TextureUnits(); ++unit) cache.BindTexture(unit, 0);
  m_arraysSet = false;
}

bool MenuPainter::MenuLayout(const CZyMesh& mesh) {
  const CZyVertex* f = mesh.format.get();
  return f && mesh.vertexBuffer == 0 && f->primitiveKind == kPrimitiveTriangles && !f->normals &&
         !f->colour && !f->tangents && !f->binormals && f->texCoordSets == 1 && f->stride == 5 &&
         mesh.strideBytes == 20 && mesh.material->slots[0].coordSet == 0 &&
         mesh.material->slots[1].coordSet < 0 && MeshRenderer::Drawable(mesh);
}

// The mesh renderer binds the first mesh of the layout (the arrays' state,
// its notion of what is bound); the others only move the two pointers.
void MenuPainter::DrawMenuLayout(CZyMesh& mesh) {
  GlApi& gl = m_state.Gl();
  if (!m_arraysSet) {
    m_meshes.Bind(mesh);
    m_arraysSet = true;
  } else {
    const float* v = mesh.DrawVertices().data();
    gl.VertexPointer(3, GL_FLOAT, mesh.strideBytes, v);
    gl.TexCoordPointer(2, GL_FLOAT, mesh.strideBytes, v + 3);
  }
  const GLsizei count = mesh.indices.Count();
  if (count == 0) return;
  gl.DrawElements(GL_TRIANGLES, count, GLenum(mesh.indices.type), mesh.indices.Data());
  m_state.Stats().triangles += uint32_t(count);
}

void MenuPainter::Draw(CZyMesh& mesh, const Matrix16& world, const float rgba[4]) {
  if (!mesh.material) return;
  if (!mesh.prepared) m_meshes.Prepare(mesh);
  const ZyMaterial& material = *mesh.material;
  GlStateCache& cache = m_state.Cache();
  cache.SetBlendMode(material.color.blendMode);
  cache.BindTexture(0, material.slots[0].glTexture);
  cache.SetTextureEnvMode(0, material.slots[0].envMode);
  GlApi& gl = m_state.Gl();
  gl.Color4f(rgba[0], rgba[1], rgba[2], rgba[3]);
  gl.PushMatrix();
  gl.MultMatrixf(world.data());
  if (MenuLayout(mesh)) {
    DrawMenuLayout(mesh);
  } else {
    // Bound afresh every time: the arrays may point elsewhere since.
    m_meshes.Bind(mesh);
    m_meshes.Draw(mesh);
    m_arraysSet = false;
  }
  gl.PopMatrix();
}

}  // namespace zy
