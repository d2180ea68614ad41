// The frame steps of ZyScene that custom pipeline events call (the default
// frame uses some of them too).
#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "render/frame/scene.hpp"
#include "render/gl/projection.hpp"
#include "render/gl/state_manager.hpp"
#include "scene/mesh/mesh.hpp"

namespace zy {

// A depth target hands its shadow parameters over as it is bound.
bool ZyScene::SetRenderTarget(std::u16string_view name) {
  if (!m_targets.Bind(name)) {
    LogLinePair(u"SetRenderTarget cannot find render target, pipeline cleared", name);
    return false;
  }
  const RenderTarget* bound = m_targets.Bound();
  if (bound && bound->kind == kDepthTarget) {
    m_shadow.TakeFrom(bound->shadow, int(bound->width), int(bound->height));
    m_state.Projection().SetShadowSize(m_shadow.width, m_shadow.height);
  }
  return true;
}

void ZyScene::DrawScene() {
  if (!SceneFilterAllowsDraw()) return;
  const ViewInfo view = CurrentView();
  QueueView(view);
  DrawQueuedScene(view);
  CountSceneFilterFrame();
}

// Shadow casters draw depth only, pushed back by the polygon offset; only
// meshes whose shadow state matches the target's are queued.
void ZyScene::DrawSceneShadowView() {
  GlApi& gl = m_state.Gl();
  GlStateCache& cache = m_state.Cache();
  cache.SetBlendMode(kBlendNone);
  // Level-of-detail factors of 1: the shadow view has a field of view of
  // its own, which the basis does not follow.
  const ViewInfo shadow_view =
      ViewFromCamera(ShadowCamera(CurrentView(), m_lightAverage, m_shadow));
  const std::optional<Matrix16> projection =
      PerspectiveMatrix({m_shadow.fieldOfView, m_shadow.nearPlane, m_shadow.farPlane,
                         m_shadow.width, m_shadow.height});
  if (!projection) return;
  m_state.Projection().ViewportInset();
  gl.MatrixMode(GL_PROJECTION);
  gl.LoadMatrixf(projection->data());
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadMatrixf(shadow_view.view.data());
  cache.SetShadowPassState(int8_t(std::clamp(m_shadow.passState, 0, 127)));
  QueueView(shadow_view);
  gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  gl.Enable(GL_POLYGON_OFFSET_FILL);
  gl.PolygonOffset(m_shadow.offsetFactor, m_shadow.offsetUnits);
  DrawPasses(true);
  m_state.Shaders().Unbind();
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.Disable(GL_POLYGON_OFFSET_FILL);
  m_state.Projection().ViewportFull();
  cache.SetShadowPassState(0);
}

// The interface draws with no program bound.
void ZyScene::DrawGui() {
  m_state.Shaders().Unbind();
  if (userInterfaceEnabled && m_menuSystem) m_menuSystem->Draw();
}

void ZyScene::SetViewToOrtho() { m_state.Projection2D(); }

// The 2D view left an identity view matrix behind.
void ZyScene::SetViewToPerspective() {
  m_state.SetCameraTransform(m_state.CameraTransform());
  m_state.Projection3D();
}

void ZyScene::SwapBuffers() {
  m_state.Gl().Finish();
  m_state.PresentFrame();
}

void ZyScene::DrawScreenQuad(std::u16string_view name) {
  ScreenQuad* quad = m_quads.Find(name);
  if (!quad) {
    if (m_missingQuadsLogged.emplace(name).second) {
      LogLinePair(u"DrawScreenQuad cannot locate quad", name);
    }
    return;
  }
  quad->ResolveTextures(m_textures);
  GlApi& gl = m_state.Gl();
  gl.Disable(GL_DEPTH_TEST);
  if (wireframeDebug) m_state.Cache().SetShadeMode(3);
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadMatrixf(m_state.ViewMatrix().data());
  const ZyMaterial& material = m_useGlobalMaterial ? m_globalMaterial : *quad->Mesh().material;
  m_visualRenderer.DrawMesh(quad->Mesh(), kIdentity16, material.EffectiveColor(), material,
                            false);
  if (wireframeDebug) m_state.Cache().SetShadeMode(4);
  gl.Enable(GL_DEPTH_TEST);
}

void ZyScene::Clear(bool depth_only) {
  m_state.Gl().Clear(depth_only ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ZyScene::SetShaders(const std::vector<std::u16string>& names) {
  m_state.Shaders().globalList = names;
}

// An empty name empties the pipeline's global list.
void ZyScene::SetGlobalShader(std::u16string_view name) {
  auto& list = m_state.Shaders().pipelineGlobalList;
  list.clear();
  if (!name.empty()) list.emplace_back(name);
}

// The scale was checked when the event was added.
void ZyScene::SetViewPort(float scale) {
  if (scale > 0.0f && std::isfinite(scale)) m_state.Projection().ViewportFull(scale);
}

void ZyScene::UseGlobalMaterial(bool on) { m_useGlobalMaterial = on; }

void ZyScene::SetShadowViewport() { m_state.Projection().ViewportInset(); }

}  // namespace zy
