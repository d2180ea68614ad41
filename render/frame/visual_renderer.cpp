// Drawing one mesh, and the two passes.
#include "render/frame/visual_renderer.hpp"

#include <cstring>
#include <functional>

#include "render/frame/render_queue.hpp"
#include "render/gl/state_manager.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "render/shader/shader_draw.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/records/material.hpp"

namespace zy {
namespace {

MaterialColors CommitColors(const MaterialColorValues& c) {
  MaterialColors colors;
  colors.ambient = c.ambient;
  colors.diffuse = c.diffuse;
  colors.specular = c.specular;
  colors.emission = c.emission;
  colors.blendMode = c.blendMode;
  colors.alphaReference = c.alphaReference;
  colors.shininess = c.shininess;
  return colors;
}

bool HasVertexColors(const CZyMesh& mesh) { return mesh.format && mesh.format->colour; }

}  // namespace

// Hashes the mesh pointer with the raw bits of translation elements 12 to 14; equality still
// compares the whole matrix, so meshes at one place with different rotations stay apart.
size_t VisualRenderer::DrawnHash::operator()(const Drawn& drawn) const {
  uint32_t bits[3];
  std::memcpy(bits, &drawn.world[12], sizeof bits);
  const size_t place = (size_t(bits[0]) * 31 + bits[1]) * 31 + bits[2];
  return std::hash<const void*>()(drawn.mesh) ^ place;
}

VisualRenderer::VisualRenderer(ZyStateManager& state, MeshRenderer& meshes)
    : m_state(state), m_meshes(meshes) {
  // Reserved up front so a busy view fills the set without rehashing.
  m_drawn.reserve(8192);
}

// Colour tracking is set before the commit: the commit leaves out the
// colours that tracking takes from the vertices.
// A shader list replaces the material commit: its hooks send the colours.
void VisualRenderer::DrawMesh(CZyMesh& mesh, const Matrix16& world,
                              const MaterialColorValues& color, const ZyMaterial& material,
                              bool shaders) {
  if (!mesh.prepared) m_meshes.Prepare(mesh);
  GlStateCache& cache = m_state.Cache();
  GlApi& gl = m_state.Gl();
  ZyShaderDB& programs = m_state.Shaders();
  // There is no list either when shaders is false or when none applies to the mesh's material; the
  // fixed-function path then unbinds any program.
  const auto* list = shaders ? programs.ListFor(mesh.material.get()) : nullptr;
  if (!list) programs.Unbind();
  const bool tracked = HasVertexColors(mesh);
  // Tracking is on only for meshes whose vertex format has colour.
  cache.EnableColorTracking(tracked ? 1 : 0);
  if (tracked) cache.SetColorTrackingMode(0);
  if (!list) m_state.Material().Commit(CommitColors(color));
  if (material.cullFaces) {
    gl.Enable(GL_CULL_FACE);
  } else {
    gl.Disable(GL_CULL_FACE);
  }
  SetTextureSlots(material);
  cache.SetAlphaToCoverage(material.alphaToCoverage);
  if (list) {
    DrawWithShaders(mesh, world, color, *list);
  } else {
    // The world matrix goes onto the modelview that holds the view; the pop restores it for the
    // next draw.
    gl.PushMatrix();
    gl.MultMatrixf(world.data());
    m_meshes.Bind(mesh);
    m_meshes.Draw(mesh);
    gl.PopMatrix();
  }
  // Stamped with the frame number BeginPasses set; the draw count is not reset there and also
  // counts draws made outside the passes.
  mesh.lastDrawnFrame = m_frameNumber;
  ++m_draws;
}

void VisualRenderer::DrawWithShaders(CZyMesh& mesh, const Matrix16& world,
                                     const MaterialColorValues& color,
                                     const std::vector<std::u16string>& list) {
  const Matrix16& camera = m_state.CameraTransform();
  ShaderDrawInputs in;
  in.mesh = &mesh;
  in.world = world;
  in.view = m_state.ViewMatrix();
  in.cameraPosition = Point3{camera[12], camera[13], camera[14]};
  in.color = color;
  in.timeOffset = m_timeOffset;
  // The callback's flag is false when a list step draws with no program, so the fixed-function
  // colours are committed then.
  DrawWithShaderList(m_state.Shaders(), m_state.Cache(), list, in, [&](bool program) {
    if (!program) m_state.Material().Commit(CommitColors(color));
    m_meshes.Bind(mesh);
    m_meshes.Draw(mesh);
  });
}

void VisualRenderer::SetTextureSlots(const ZyMaterial& material) {
  GlStateCache& cache = m_state.Cache();
  // Every unit is set on each draw, empty ones too, so units a previous material filled take this
  // material's values.
  for (int unit = 0; unit < ZyMaterial::kSlotCount; ++unit) {
    const TextureSlot& slot = material.slots[size_t(unit)];
    cache.BindTexture(unit, slot.glTexture);
    cache.SetTextureEnvMode(unit, slot.envMode);
    cache.SetLodBias(unit, slot.lodBias);
  }
}

// A program a command left bound has had none of its hooks applied: the
// first draw must not take it for the previous draw's.
void VisualRenderer::BeginPasses(uint32_t frame_number) {
  m_state.Shaders().Unbind();
  m_frameNumber = frame_number;
  // Clearing per view lets a mesh drawn in a shadow view be drawn again in the scene.
  m_drawn.clear();
}

// Deformed meshes draw their working copy as the animation module leaves it.
void VisualRenderer::DrawItem(const RenderItem& item) {
  // Skips a mesh and world matrix identical to one already drawn this view, in either pass, before
  // the time offset is taken.
  if (!m_drawn.insert(Drawn{item.mesh, item.world}).second) return;
  m_timeOffset = item.timeOffset;
  // The global material gives both the committed colour and the cull, slot and coverage settings.
  if (m_globalMaterial) {
    DrawMesh(*item.mesh, item.world, m_globalMaterial->EffectiveColor(), *m_globalMaterial);
  } else {
    DrawMesh(*item.mesh, item.world, item.color, *item.mesh->material);
  }
}

void VisualRenderer::DrawOpaque(const RenderQueue& queue) {
  queue.ForEachOpaque([this](const RenderItem& item) { DrawItem(item); });
}

void VisualRenderer::DrawTransparent(const RenderQueue& queue) {
  queue.ForEachTransparent([this](const RenderItem& item) { DrawItem(item); });
}

}  // namespace zy
