// One physics step over 10,000 SIMPLE bodies through the processor (entity
// walk, hooks, step start, forces, turn, step end), next to a bare
// structure-of-arrays loop doing the same arithmetic per body: re-measure
// the velocity, keep the history, the previous transform and the rotation,
// translate by burst + constant force along the body's own axes, clear the
// burst. Goal: the processor within 1.5x of the bare loop.
//
// Also: creating N entities, and refilling a database where every other
// uid was freed (the smallest-free-uid rule), at 1,000 and 100,000 entities
// to show linear growth.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clock.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/world/world_data.hpp"
#include "sim/physics_processor.hpp"

namespace {

constexpr int kBodies = 10000;

void BM_ProcessorStepSimpleBodies(benchmark::State& state) {
  zy::ZyEntityWorld entities;
  zy::ZyWorldData world;
  zy::FakeClock clock;
  zy::WorldGate gate;
  zy::ZyPhysicsProcessor processor(entities, world, gate, clock);
  for (int i = 0; i < kBodies; ++i) {
    zy::ZyEntity* entity = entities.Add(std::make_unique<zy::ZyEntity>());
    entity->Matrix() = zy::RotationY(static_cast<float>(i % 360));
    entity->body.constantForce = {0.0f, 0.0f, 0.01f};
  }
  uint32_t now = 0;
  for (auto _ : state) {
    processor.Step(now);
    now += 16;
  }
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_ProcessorStepSimpleBodies)->Unit(benchmark::kMicrosecond);

// The same state and arithmetic, each field in an array of its own.
struct SoaBodies {
  std::vector<std::array<float, 16>> transform;
  std::vector<std::array<float, 16>> previousTransform;
  std::vector<std::array<float, 9>> rotation;
  std::vector<zy::Vector3> position, previousPosition, velocity, previousVelocity;
  std::vector<zy::Vector3> history0, history1, burst, force;
  std::vector<uint32_t> lastStep, stepDelta;

  explicit SoaBodies(int n)
      : transform(n), previousTransform(n), rotation(n), position(n), previousPosition(n),
        velocity(n), previousVelocity(n), history0(n), history1(n), burst(n), force(n),
        lastStep(n), stepDelta(n) {
    for (int i = 0; i < n; ++i) {
      transform[i] = zy::RotationY(static_cast<float>(i % 360));
      force[i] = {0.0f, 0.0f, 0.01f};
    }
  }

  void Step(uint32_t now) {
    const size_t n = transform.size();
    for (size_t i = 0; i < n; ++i) {
      std::array<float, 16>& m = transform[i];
      stepDelta[i] = now - lastStep[i];
      lastStep[i] = now;
      position[i] = {m[12], m[13], m[14]};
      history1[i] = history0[i];
      history0[i] = velocity[i];
      previousVelocity[i] = velocity[i];
      velocity[i] = position[i] - previousPosition[i];
      rotation[i] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
      previousPosition[i] = position[i];
      previousTransform[i] = m;
      const zy::Vector3 f = burst[i] + force[i];
      if (!zy::IsZero(f)) {
        m[12] += f.x * m[0] + f.y * m[4] + f.z * m[8];
        m[13] += f.x * m[1] + f.y * m[5] + f.z * m[9];
        m[14] += f.x * m[2] + f.y * m[6] + f.z * m[10];
      }
      burst[i] = {};
    }
  }
};

void BM_BareSoaIntegration(benchmark::State& state) {
  SoaBodies bodies(kBodies);
  uint32_t now = 0;
  for (auto _ : state) {
    bodies.Step(now);
    benchmark::DoNotOptimize(bodies.transform.data());
    benchmark::ClobberMemory();
    now += 16;
  }
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_BareSoaIntegration)->Unit(benchmark::kMicrosecond);

void BM_CreateEntities(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    zy::ZyEntityWorld entities;
    for (int i = 0; i < count; ++i) entities.Add(std::make_unique<zy::ZyEntity>());
    benchmark::DoNotOptimize(entities.Count());
    state.PauseTiming();
    entities.RemoveAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_CreateEntities)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Every other uid free: each new entity takes the smallest one.
void BM_RefillFreedUids(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    zy::ZyEntityWorld entities;
    std::vector<zy::ZyEntity*> added;
    for (int i = 0; i < count; ++i) added.push_back(entities.Add(std::make_unique<zy::ZyEntity>()));
    for (int i = 0; i < count; i += 2) entities.Remove(added[static_cast<size_t>(i)]);
    state.ResumeTiming();
    for (int i = 0; i < count; i += 2) entities.Add(std::make_unique<zy::ZyEntity>());
    benchmark::DoNotOptimize(entities.Count());
    state.PauseTiming();
    entities.RemoveAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count / 2);
  state.SetComplexityN(count);
}
BENCHMARK(BM_RefillFreedUids)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
