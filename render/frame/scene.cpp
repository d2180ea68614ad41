// The frame: default or custom, the view's queueing under the world gate,
// the scene passes, and the frame's end.
#include "render/frame/scene.hpp"

#include <cmath>
#include <optional>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "render/gl/projection.hpp"
#include "render/gl/state_manager.hpp"
#include "render/texture/texture_db.hpp"

namespace zy {

ZyScene::ZyScene(ZyStateManager& state, ZyTextureDB& textures)
    : m_state(state),
      m_textures(textures),
      m_meshRenderer(state, textures),
      m_visualRenderer(state, m_meshRenderer),
      m_sceneQueue(m_queue, m_pool, m_lights, state.Cache()),
      m_coronas(textures),
      m_targets(state.Gl(), textures, state.Device()) {}

ZyScene::~ZyScene() {
  LogLine(u"deleting m_menuSystem");
  m_menuSystem.reset();
  LogLine(u"deleting render targets");
  m_targets.Forget();
  LogLine(u"deleting screen Quads");
  m_quads.Clear();
  LogLine(u"deleting custom render pipline events");
  m_pipeline.Clear();
}

void ZyScene::QueueFrame(bool draw_world) {
  m_drawWorld = draw_world;
  m_defaultView.reset();
  if (!m_pipeline.Empty()) return;  // its views queue while it runs
  // A target a custom pipeline left bound is released, so the default
  // frame always reaches the window.
  m_targets.Release();
  m_state.Projection().ViewportFull();
  m_defaultView = CurrentView();
  QueueView(*m_defaultView);
}

void ZyScene::DrawFrame() {
  if (m_menuSystem) m_menuSystem->FrameStarts();
  if (m_defaultView) {
    DrawDefaultFrame(*m_defaultView);
  } else {
    DrawCustomFrame();
  }
  m_defaultView.reset();
}

// A window without area (none yet, minimised) is only cleared: its
// projections would divide by zero.
void ZyScene::DrawDefaultFrame(const ViewInfo& view) {
  Clear(clearDepthOnly);
  if (m_state.ScreenWidth() > 1 && m_state.ScreenHeight() > 1) {
    if (SceneFilterAllowsDraw()) {
      m_state.Projection3D();
      DrawQueuedScene(view);
      CountSceneFilterFrame();
    }
    m_state.Projection2D();
    DrawGui();
  }
  EndFrame();
  SwapBuffers();
}

// No event draws under the world gate: the scene and shadow views take it
// while they queue. A failing event stops the frame and clears the
// pipeline: the next frame is a default one.
void ZyScene::DrawCustomFrame() {
  if (!m_pipeline.Run(*this)) m_pipeline.Clear();
  EndFrame();
}

// The scene's view culls with the projection it is about to load.
ViewInfo ZyScene::CurrentView() const {
  ViewInfo view =
      ViewFromCamera(m_state.CameraTransform(), m_state.Projection().Lod().Factors());
  const std::optional<Matrix16> projection = m_state.Projection().Perspective();
  if (projection) view.frustum = FrustumFromMatrices(view.view, *projection);
  return view;
}

// The sources queue under the world gate: inside the tick's hold for the
// default frame, on their own for a custom pipeline's views.
void ZyScene::QueueView(const ViewInfo& view) {
  ClearFrameLists();
  m_sceneQueue.SetView(view);
  if (!m_drawWorld || (!m_world && !m_entities)) return;
  std::optional<WorldGate::Hold> hold;
  if (m_gate) hold.emplace(*m_gate, WorldGate::Phase::kView);
  if (m_world) m_world->QueueForView(m_sceneQueue, view);
  if (m_entities) m_entities->QueueForView(m_sceneQueue, view);
}

// Debug drawing (bounds, collision and navigation shapes) joins after the
// background visuals once those modules exist.
void ZyScene::DrawQueuedScene(const ViewInfo& view) {
  m_background.Draw(m_state, m_visualRenderer, view);
  m_sceneQueue.Boxes().Draw(m_state, view.view);
  m_lightAverage = m_lights.Commit(m_state, view.view);
  m_state.Shaders().lightCount = m_lights.Committed();
  DrawPasses(false);
  m_state.Shaders().Unbind();  // what follows draws without a program
  m_coronas.Draw(m_state, m_visualRenderer, view);
}

void ZyScene::DrawPasses(bool depth_writes_throughout) {
  GlApi& gl = m_state.Gl();
  m_visualRenderer.BeginPasses(m_frameNumber);
  m_visualRenderer.SetGlobalMaterial(m_useGlobalMaterial ? &m_globalMaterial : nullptr);
  m_visualRenderer.DrawOpaque(m_queue);
  if (!depth_writes_throughout) gl.DepthMask(GL_FALSE);
  m_visualRenderer.DrawTransparent(m_queue);
  if (!depth_writes_throughout) gl.DepthMask(GL_TRUE);
}

bool ZyScene::SceneFilterAllowsDraw() const {
  return !m_sceneFilter || m_sceneFilterFrames < kSceneFilterFrames;
}

void ZyScene::CountSceneFilterFrame() {
  if (m_sceneFilter) ++m_sceneFilterFrames;
}

void ZyScene::EnableSceneRenderFilter(bool on) {
  m_sceneFilter = on;
  m_sceneFilterFrames = 0;
}

void ZyScene::SetForceRenderWorld(bool on) {
  m_forceRenderWorld = on;
  if (m_world) m_world->SetForceRender(on);
}

void ZyScene::ClearFrameLists() {
  m_queue.Clear();
  m_pool.Reset();
  m_lights.Clear();
  m_sceneQueue.Boxes().Clear();
  m_coronas.Clear();
}

void ZyScene::EndFrame() {
  ClearFrameLists();
  ++m_frameNumber;
}

bool ZyScene::CreateRenderTarget(std::unique_ptr<RenderTarget> target) {
  if (!(target->scale > 0.0f) || !std::isfinite(target->scale)) {
    LogLinePair(u"CreateRenderTarget scale out of range", FormatDouble("%g", target->scale));
    return false;
  }
  target->width = target->scale * float(m_state.ScreenWidth());
  target->height = target->scale * float(m_state.ScreenHeight());
  return m_targets.Create(std::move(target), u"CreateRenderTarget");
}

// Parameters that would give no projection are refused here rather than
// skipped every frame.
bool ZyScene::CreateShadowTarget(std::unique_ptr<RenderTarget> target, int width, int height) {
  const ShadowParameters& s = target->shadow;
  if (!ValidFieldOfView(s.fieldOfView) || !ValidClipPlanes(s.nearPlane, s.farPlane)) {
    LogLinePair(u"CreateShadowTarget field of view or planes out of range", target->name);
    return false;
  }
  const bool given = width != 0 && height != 0;
  target->width = given ? float(width) : float(m_state.ScreenWidth());
  target->height = given ? float(height) : float(m_state.ScreenHeight());
  return m_targets.Create(std::move(target), u"CreateShadowTarget");
}

ScreenQuad& ZyScene::CreateScreenQuad(const std::u16string& name) {
  m_missingQuadsLogged.erase(name);
  return m_quads.Add(
      std::make_unique<ScreenQuad>(name, m_state.ScreenWidth(), m_state.ScreenHeight()));
}

}  // namespace zy
