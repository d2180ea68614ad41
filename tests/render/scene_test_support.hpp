// Shared set-up of the frame renderer tests: a scene on a state manager and
// texture database over a recording GL, with its commands registered, a
// world gate held around each frame's queueing the way the tick holds it,
// and a source that queues the meshes a test gives it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "render/frame/scene.hpp"
#include "render/frame/scene_commands.hpp"
#include "render/frame/scene_queue.hpp"
#include "render/gl/gl_state_cache.hpp"
#include "render/gl/state_manager.hpp"
#include "render/texture/texture_db.hpp"
#include "render_test_support.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/records/visual_db.hpp"
#include "script/command_clocks.hpp"
#include "script/command_processor.hpp"

namespace zy::testing {

// A mesh of one triangle at the origin with a default material.
inline std::unique_ptr<CZyMesh> OneTriangleMesh() {
  auto mesh = std::make_unique<CZyMesh>();
  mesh->format = std::make_unique<CZyVertex>();
  mesh->bufferMode = kBufferModeClient;
  mesh->vertexCount = 3;
  mesh->vertices = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1};
  mesh->floatCount = int32_t(mesh->vertices.size());
  mesh->strideBytes = 32;
  mesh->indices.type = kIndexType16;
  mesh->indices.indices16 = {0, 1, 2};
  mesh->material = std::make_unique<ZyMaterial>();
  mesh->material->UpdateEffectiveColor(0);
  mesh->prepared = true;
  return mesh;
}

inline Matrix16 At(float x, float y, float z) {
  Matrix16 m = kIdentity16;
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

// A scene queue over its own queues, pool, frame lights and state cache,
// with no scene around it.
struct QueueRig {
  RenderItemPool pool;
  RenderQueue queue;
  FrameLights lights;
  RecordingGlApi gl;
  FrameStats stats;
  RenderCaps caps;
  GlStateCache cache{gl, stats, caps};
  SceneQueue scene{queue, pool, lights, cache};
};

// Queues what the test put in `queue` (called under the world gate).
class FakeEntities : public EntityRenderSource {
 public:
  void QueueForView(SceneQueue& queue, const ViewInfo& view) override {
    ++calls;
    lastView = view;
    if (onQueue) onQueue(queue);
  }
  int SetVisualRenderFilter(std::u16string_view, std::u16string_view, bool) override {
    return filterResult;
  }
  std::function<void(SceneQueue&)> onQueue;
  int calls = 0;
  ViewInfo lastView;  // of the last call
  int filterResult = kEntityNotFound;
};

struct SceneFixture {
  explicit SceneFixture(const FakeDriver& driver = {}) : fake(driver) {
    state = std::make_unique<ZyStateManager>(std::move(fake.device));
    state->SetScreenSize(fake.surface.width, fake.surface.height);
    textures = std::make_unique<ZyTextureDB>(state->Gl(), state->Cache(), state->Device().Caps());
    scene = std::make_unique<ZyScene>(*state, *textures);
    scene->SetWorldGate(&gate);
    RegisterSceneCommands(processor, *scene, visuals);
    gl = fake.gl;
    gl->calls.clear();
  }
  ~SceneFixture() {
    scene.reset();
    textures.reset();
  }

  void Run(std::u16string_view text) { processor.RunText(text); }
  // One frame: queued inside a tick's hold of the gate, drawn outside it.
  void Frame(bool draw_world = true) {
    {
      const WorldGate::Hold tick = gate.Enter(WorldGate::Phase::kTick);
      scene->QueueFrame(draw_world);
    }
    scene->DrawFrame();
    gateHeldAfterFrame = GateHeldHere();
  }
  // Whether this thread holds the gate, asked from another thread.
  bool GateHeldHere() {
    return !std::async(std::launch::async, [this] { return gate.FreeForThisThread(); }).get();
  }
  int Swaps() const { return fake.surface.swaps; }

  RenderLog log;
  FakeDevice fake;
  RecordingGlApi* gl = nullptr;
  std::unique_ptr<ZyStateManager> state;
  std::unique_ptr<ZyTextureDB> textures;
  std::unique_ptr<ZyScene> scene;
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
  ZyVisualDB visuals;
  WorldGate gate;
  bool gateHeldAfterFrame = true;
};

}  // namespace zy::testing
