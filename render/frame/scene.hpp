// ZyScene (m_scene): the frame renderer. Once per tick it draws one frame,
// either the default one (view, clear, background visuals, lights, the
// opaque and the far-to-near transparent pass, the user interface, swap)
// or the script's custom pipeline of events, which adds render targets,
// screen quads, shadow views and shader switches. It owns the queues and
// their item pool, the render targets, screen quads, background visuals,
// the custom pipeline and the menu system. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "render/frame/background_visuals.hpp"
#include "render/frame/coronas.hpp"
#include "render/frame/custom_pipeline.hpp"
#include "render/frame/light_commit.hpp"
#include "render/frame/render_item_pool.hpp"
#include "render/frame/render_queue.hpp"
#include "render/frame/render_targets.hpp"
#include "render/frame/scene_queue.hpp"
#include "render/frame/scene_source.hpp"
#include "render/frame/screen_quad.hpp"
#include "render/frame/shadow_camera.hpp"
#include "render/frame/view_info.hpp"
#include "render/frame/visual_renderer.hpp"
#include "render/mesh/mesh_renderer.hpp"
#include "scene/records/material.hpp"
#include "scene/world_gate.hpp"

namespace zy {

class ZyStateManager;
class ZyTextureDB;

class ZyScene : public FrameSteps {
 public:
  static constexpr int kSceneFilterFrames = 8;

  ZyScene(ZyStateManager& state, ZyTextureDB& textures);
  // Logs each step; makes no GL call (the window's context is gone by the
  // time the engine shuts down, and every GL object with it).
  ~ZyScene() override;
  ZyScene(const ZyScene&) = delete;
  ZyScene& operator=(const ZyScene&) = delete;

  // One frame in two steps. QueueFrame runs inside the tick's hold of the
  // world gate: the default frame queues its view of the world there.
  // DrawFrame runs outside the gate and draws; the views of a custom
  // pipeline take the gate themselves while they queue.
  // `draw_world`: queue the world objects and entities.
  void QueueFrame(bool draw_world = true);
  void DrawFrame();

  CustomPipeline& Pipeline() { return m_pipeline; }
  RenderTargets& Targets() { return m_targets; }
  ScreenQuads& Quads() { return m_quads; }
  BackgroundVisuals& Background() { return m_background; }
  Coronas& CoronaList() { return m_coronas; }
  SceneQueue& Queue() { return m_sceneQueue; }
  ZyTextureDB& Textures() { return m_textures; }
  ZyStateManager& State() { return m_state; }
  // The frame's mesh renderer; the menus draw through it too, so one
  // renderer knows which mesh the client arrays point into.
  MeshRenderer& Meshes() { return m_meshRenderer; }
  const ShadowSettings& Shadow() const { return m_shadow; }
  uint32_t FrameNumber() const { return m_frameNumber; }

  // Seams of the modules above the renderer; not owned.
  void SetWorldSource(WorldRenderSource* world) { m_world = world; }
  void SetEntitySource(EntityRenderSource* entities) { m_entities = entities; }
  // The gate the sources queue under; none where no other thread touches
  // the world (unit tests). Not owned.
  void SetWorldGate(WorldGate* gate) { m_gate = gate; }
  WorldRenderSource* World() const { return m_world; }
  EntityRenderSource* Entities() const { return m_entities; }
  void SetMenuSystem(std::unique_ptr<GuiLayer> menu_system) {
    m_menuSystem = std::move(menu_system);
  }

  // Render target and screen quad creation from script values (sizes
  // relative to the screen).
  bool CreateRenderTarget(std::unique_ptr<RenderTarget> target);
  bool CreateShadowTarget(std::unique_ptr<RenderTarget> target, int width, int height);
  ScreenQuad& CreateScreenQuad(const std::u16string& name);

  void EnableSceneRenderFilter(bool on);
  void SetForceRenderWorld(bool on);
  bool ForceRenderWorld() const { return m_forceRenderWorld; }

  bool clearDepthOnly = false;
  bool userInterfaceEnabled = true;
  bool wireframeDebug = false;       // screen quads draw filled even then
  std::array<bool, 3> debugFlags{};  // bounds, collision and navigation shapes, lines

  // FrameSteps: the custom pipeline's events.
  bool SetRenderTarget(std::u16string_view name) override;
  void DrawScene() override;
  void DrawSceneShadowView() override;
  void DrawGui() override;
  void SetViewToOrtho() override;
  void SetViewToPerspective() override;
  void SwapBuffers() override;
  void DrawScreenQuad(std::u16string_view name) override;
  void Clear(bool depth_only) override;
  void SetShaders(const std::vector<std::u16string>& names) override;
  void SetViewPort(float scale) override;
  void UseGlobalMaterial(bool on) override;
  void SetShadowViewport() override;
  void SetGlobalShader(std::u16string_view name) override;

 private:
  void DrawDefaultFrame(const ViewInfo& view);
  void DrawCustomFrame();
  ViewInfo CurrentView() const;
  // Fresh queues for a view, filled by the sources under the world gate.
  void QueueView(const ViewInfo& view);
  void DrawQueuedScene(const ViewInfo& view);
  void DrawPasses(bool depth_writes_throughout);
  bool SceneFilterAllowsDraw() const;
  void CountSceneFilterFrame();
  void ClearFrameLists();
  void EndFrame();

  ZyStateManager& m_state;
  ZyTextureDB& m_textures;
  MeshRenderer m_meshRenderer;
  VisualRenderer m_visualRenderer;
  RenderItemPool m_pool;
  RenderQueue m_queue;
  FrameLights m_lights;
  SceneQueue m_sceneQueue;
  Coronas m_coronas;
  BackgroundVisuals m_background;
  RenderTargets m_targets;
  ScreenQuads m_quads;
  CustomPipeline m_pipeline;
  std::unique_ptr<GuiLayer> m_menuSystem;
  WorldRenderSource* m_world = nullptr;
  EntityRenderSource* m_entities = nullptr;

  ZyMaterial m_globalMaterial;  // drawn instead of every mesh's while set
  bool m_useGlobalMaterial = false;
  ShadowSettings m_shadow;
  std::optional<Point3> m_lightAverage;   // of the last light commit
  std::set<std::u16string, std::less<>> m_missingQuadsLogged;
  bool m_forceRenderWorld = false;
  bool m_sceneFilter = false;
  int m_sceneFilterFrames = 0;
  uint32_t m_frameNumber = 1;

  WorldGate* m_gate = nullptr;
  // What QueueFrame prepared for DrawFrame: the default frame's view, or
  // none for a custom pipeline.
  std::optional<ViewInfo> m_defaultView;
  bool m_drawWorld = true;
};

}  // namespace zy
