// Corona drawing and the quad meshes the frame renderer builds at run time.
#include "render/frame/coronas.hpp"

#include "render/frame/view_info.hpp"
#include "render/frame/visual_renderer.hpp"
#include "render/gl/state_manager.hpp"
#include "render/texture/texture_db.hpp"
#include "scene/mesh/mesh.hpp"

namespace zy {
namespace {

// Scales all four components, alpha included.
void Scale(Rgba& c, float f) {
  for (float& v : c) v *= f;
}

}  // namespace

// Each vertex is three position floats, the normal (0, 0, 1), then two floats per set; with one
// set that is 8 floats per vertex and 32 for the quad.
std::unique_ptr<CZyMesh> MakeQuadMesh(float x, float y, float w, float h, int sets) {
  auto mesh = std::make_unique<CZyMesh>();
  mesh->format = std::make_unique<CZyVertex>();
  mesh->format->texCoordSets = uint8_t(sets);
  mesh->format->stride = mesh->format->ComputeStride();
  mesh->bufferMode = kBufferModeClient;
  mesh->vertexCount = 4;
  const float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    mesh->vertices.insert(mesh->vertices.end(), {corners[i][0], corners[i][1], 0, 0, 0, 1});
    for (int set = 0; set < sets; ++set) {
      // Set 1 flips v, so its first corner has v = 1.
      const float v = set == 0 ? uv[i][1] : 1.0f - uv[i][1];
      mesh->vertices.insert(mesh->vertices.end(), {uv[i][0], v});
    }
  }
  mesh->floatCount = int32_t(mesh->vertices.size());
  // strideBytes is the stride times 4, the size of a float.
  mesh->strideBytes = mesh->format->stride * 4;
  mesh->indices.type = kIndexType16;
  // Two triangles, 0-1-2 and 0-2-3, cover the quad.
  mesh->indices.indices16 = {0, 1, 2, 0, 2, 3};
  mesh->bounds = ZyBox({x, y, 0}, {x + w, y + h, 0});
  mesh->material = std::make_unique<ZyMaterial>();
  // Faces are not culled, so the quad shows from either side.
  mesh->material->cullFaces = false;
  return mesh;
}

Coronas::Coronas(ZyTextureDB& textures) : m_textures(textures) {}
Coronas::~Coronas() = default;

// The additive glow preset: the intensity scales the emission, so a faded
// corona adds nothing.
void Coronas::MakeQuad() {
  m_quad = MakeQuadMesh(-0.5f, -0.5f, 1.0f, 1.0f, 1);
  m_quad->material->color = ZyMaterialColor::Preset(0);
  m_quad->material->MarkChanged();
  m_quad->material->slots[0].coordSet = 0;
  m_quad->material->UpdateEffectiveColor(0);
  m_quad->prepared = true;  // its texture is set per corona
}

GLuint Coronas::Texture(const std::u16string& name) {
  if (const GLuint found = m_textures.FindByName(name)) return found;
  // The attempt is marked before loading, so a name that failed to load returns 0 on later frames
  // without another load.
  if (m_loadTried[name]) return 0;
  m_loadTried[name] = true;
  TextureRequest request;
  request.name = name;
  request.anisotropy = m_textures.DeviceAnisotropy();
  return m_textures.LoadTexture(request);
}

void Coronas::Draw(ZyStateManager& state, VisualRenderer& renderer, const ViewInfo& view) {
  if (m_list.empty()) return;
  // The quad is built on the first frame that has a corona.
  if (!m_quad) MakeQuad();
  GlApi& gl = state.Gl();
  // Fog is turned off for the coronas and back on afterwards only if it was on before.
  const bool fog = state.Fog().IsOn();
  gl.Disable(GL_DEPTH_TEST);
  gl.DepthMask(GL_FALSE);
  state.Fog().Off();
  ZyMaterial& material = *m_quad->material;
  for (const Corona& corona : m_list) {
    material.slots[0].glTexture = Texture(corona.texture);
    // The camera's orientation columns are scaled by the size so the quad faces the viewer; size 2
    // makes the unit quad 2 by 2, and its position is then replaced by the corona's.
    Matrix16 world = view.camera;
    for (int i = 0; i < 3; ++i) {
      world[size_t(i)] *= corona.size;
      world[size_t(4 + i)] *= corona.size;
    }
    SetMatrixPosition(world, corona.position);
    MaterialColorValues color = material.EffectiveColor();
    // Additive blending takes the authored emission times the intensity, so 0.25 gives a quarter
    // of the glow; other modes scale the diffuse alpha instead.
    if (color.blendMode == kBlendModeAdd) {
      color.emission = material.color.emission;
      Scale(color.emission, corona.intensity);
    } else {
      color.diffuse[3] = material.color.diffuse[3] * corona.intensity;
    }
    renderer.DrawMesh(*m_quad, world, color, material, false);
  }
  if (fog) state.Fog().On();
  gl.DepthMask(GL_TRUE);
  gl.Enable(GL_DEPTH_TEST);
}

}  // namespace zy
