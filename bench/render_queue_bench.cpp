// Queueing a full frame: 7000 render items (the pool's size) from 700 meshes
// seen ten times each, one in five transparent, some with a fade range and
// some with cross-fading levels, through the scene queue into the opaque and
// transparent buckets. The goal is at most 2 ms of CPU per frame's queueing.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "render/frame/scene_queue.hpp"
#include "render/gl/gl_state_cache.hpp"
#include "render/gl/recording_gl_api.hpp"
#include "scene/mesh/mesh.hpp"

namespace {

using namespace zy;

struct Placement {
  CZyMesh* mesh;
  Matrix16 world;
};

std::unique_ptr<CZyMesh> MakeMesh(int i) {
  auto mesh = std::make_unique<CZyMesh>();
  mesh->material = std::make_unique<ZyMaterial>();
  mesh->material->slots[0].glTexture = uint32_t(1 + i % 40);
  if (i % 5 == 0) mesh->material->color.blendMode = kBlendModeAlpha;
  if (i % 7 == 0) {
    mesh->material->fadeStart = 200;
    mesh->material->fadeEnd = 600;
  }
  mesh->material->MarkChanged();
  mesh->material->UpdateEffectiveColor(0);
  if (i % 11 == 0) {
    mesh->lodType = 1;
    auto level = std::make_unique<CZyMesh>();
    level->material = std::make_unique<ZyMaterial>();
    level->bounds = ZyBox({-150, -1, -1}, {150, 1, 1});
    mesh->subMeshes.push_back(std::move(level));
  }
  return mesh;
}

void BM_QueueFrame(benchmark::State& state) {
  std::vector<std::unique_ptr<CZyMesh>> meshes;
  for (int i = 0; i < 700; ++i) meshes.push_back(MakeMesh(i));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-800.0f, 800.0f);
  std::vector<Placement> placements;
  for (int copy = 0; copy < 10; ++copy) {
    for (auto& mesh : meshes) {
      Matrix16 world = kIdentity16;
      world[12] = spread(random);
      world[14] = spread(random);
      placements.push_back({mesh.get(), world});
    }
  }
  RecordingGlApi gl;
  FrameStats stats;
  RenderCaps caps;
  GlStateCache cache(gl, stats, caps);
  RenderItemPool pool;
  RenderQueue queue;
  FrameLights lights;
  SceneQueue scene(queue, pool, lights, cache);
  scene.SetView(ViewFromCamera(kIdentity16));
  for (auto _ : state) {
    queue.Clear();
    pool.Reset();
    for (const Placement& p : placements) scene.QueueMesh(*p.mesh, p.world);
    benchmark::DoNotOptimize(queue.Size());
  }
  state.counters["items"] = double(pool.Used());
}
BENCHMARK(BM_QueueFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
