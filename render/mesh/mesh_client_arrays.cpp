// MeshRenderer: the client arrays of a mesh's interleaved vertices, either
// as offsets into the bound vertex buffer (base null) or as pointers into
// the mesh's memory.
#include "render/gl/state_manager.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "scene/mesh/mesh.hpp"

namespace zy {
namespace {

const void* At(const uint8_t* base, int32_t float_offset) {
  const size_t bytes = size_t(float_offset) * sizeof(float);
  return base ? static_cast<const void*>(base + bytes) : reinterpret_cast<const void*>(bytes);
}

void PointOrDisable(GlApi& gl, GLenum array, bool present) {
  if (present) {
    gl.EnableClientState(array);
  } else {
    gl.DisableClientState(array);
  }
}

}  // namespace

void MeshRenderer::SetClientArrays(const CZyMesh& mesh, const uint8_t* base) {
  GlApi& gl = m_state.Gl();
  const CZyVertex& f = *mesh.format;
  const GLsizei stride = mesh.strideBytes;
  gl.EnableClientState(GL_VERTEX_ARRAY);
  gl.VertexPointer(3, GL_FLOAT, stride, At(base, 0));
  PointOrDisable(gl, GL_NORMAL_ARRAY, f.normals);
  if (f.normals) gl.NormalPointer(GL_FLOAT, stride, At(base, f.NormalOffset()));
  PointOrDisable(gl, GL_COLOR_ARRAY, f.colour);
  if (f.colour) gl.ColorPointer(4, GL_FLOAT, stride, At(base, f.ColourOffset()));
  SetTexCoordArrays(mesh, base);
}

// Without multitexture only unit 0 exists: slot 0's set, or nothing.
void MeshRenderer::SetTexCoordArrays(const CZyMesh& mesh, const uint8_t* base) {
  if (m_state.Device().Caps().multitexture) {
    SetMultiTexCoordArrays(mesh, base);
    return;
  }
  GlApi& gl = m_state.Gl();
  const CZyVertex& f = *mesh.format;
  const int32_t set = mesh.material->slots[0].coordSet;
  if (set < 0 || set >= f.texCoordSets) {
    gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    return;
  }
  gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.TexCoordPointer(2, GL_FLOAT, mesh.strideBytes, At(base, f.TexCoordOffset(set)));
}

// Slot n on unit n with the set it names, up to the first slot without
// one; then the tangent and the binormal as 3-float coordinates on the next
// units; units above the last used one are switched off.
void MeshRenderer::SetMultiTexCoordArrays(const CZyMesh& mesh, const uint8_t* base) {
  const CZyVertex& f = *mesh.format;
  const int units = m_state.Device().Caps().textureUnits;
  int unit = 0;
  for (const TextureSlot& slot : mesh.material->slots) {
    if (unit >= units || slot.coordSet < 0 || slot.coordSet >= f.texCoordSets) break;
    PointTexCoords(unit++, 2, At(base, f.TexCoordOffset(slot.coordSet)), mesh.strideBytes);
  }
  if (f.tangents && unit < units) {
    PointTexCoords(unit++, 3, At(base, f.TangentOffset()), mesh.strideBytes);
  }
  if (f.binormals && unit < units) {
    PointTexCoords(unit++, 3, At(base, f.BinormalOffset()), mesh.strideBytes);
  }
  GlApi& gl = m_state.Gl();
  for (int off = unit; off < m_texCoordUnits; ++off) {
    gl.ClientActiveTexture(GLenum(GL_TEXTURE0 + off));
    gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  m_texCoordUnits = unit;
  gl.ClientActiveTexture(GL_TEXTURE0);
}

void MeshRenderer::PointTexCoords(int unit, int size, const void* pointer, int stride) {
  GlApi& gl = m_state.Gl();
  gl.ClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
  gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.TexCoordPointer(size, GL_FLOAT, stride, pointer);
}

}  // namespace zy
