// Shared set-up of the frame renderer tests: a scene on a state manager and
// texture database over a recording GL, with its commands registered, a
// simulation lock to hand to each frame, and a source that queues the
// meshes a test gives it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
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
inline std::unique_ptr<CZyMesh> TriangleMesh() {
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

// Queues what the test put in `queue` (called under the simulation lock).
class FakeEntities : public EntityRenderSource {
 public:
  void QueueForView(SceneQueue& queue, const ViewInfo&) override {
    ++calls;
    if (onQueue) onQueue(queue);
  }
  int SetVisualRenderFilter(std::u16string_view, std::u16string_view, bool) override {
    return filterResult;
  }
  std::function<void(SceneQueue&)> onQueue;
  int calls = 0;
  int filterResult = kEntityNotFound;
};

struct SceneFixture {
  explicit SceneFixture(const FakeDriver& driver = {}) : fake(driver) {
    state = std::make_unique<ZyStateManager>(std::move(fake.device), 0);
    state->SetScreenSize(fake.surface.width, fake.surface.height);
    textures = std::make_unique<ZyTextureDB>(state->Gl(), state->Cache(), state->Device().Caps());
    scene = std::make_unique<ZyScene>(*state, *textures);
    RegisterSceneCommands(processor, *scene, visuals);
    gl = fake.gl;
    gl->calls.clear();
  }
  ~SceneFixture() {
    scene.reset();
    textures.reset();
  }

  void Run(std::u16string_view text) { processor.RunText(text); }
  // One frame; the lock is held when it starts, as the tick holds it.
  void Frame(bool draw_world = true) {
    std::unique_lock<std::recursive_mutex> lock(simulation);
    scene->RenderFrame(lock, draw_world);
    lockHeldAfterFrame = lock.owns_lock();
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
  std::recursive_mutex simulation;
  bool lockHeldAfterFrame = true;
};

}  // namespace zy::testing
