// One collision step for 1,000 BIPED entities (a stand ray of 2 feet and a
// sphere of 0.5 feet each) on a 100,000-triangle rolling terrain, through
// the collision procedures and the world octree, next to the same tests
// done over every triangle (nearest facing hit of the ray, then the sphere
// pushed out of each triangle it overlaps). Each iteration is a whole step
// of all 1,000 entities, set back to the same start first.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "bench/rolling_terrain.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/records/node.hpp"
#include "scene/records/visual.hpp"
#include "scene/world/oct_geometry.hpp"
#include "scene/world/world_data.hpp"
#include "sim/collision/collision_step.hpp"

namespace {

using zy::OctTriangle;
using zy::Point3;

constexpr int kCells = 224;  // 224 x 224 cells, two triangles each: 100,352
constexpr float kCellSize = 4.0f;
constexpr int kBipeds = 1000;
constexpr float kStandLength = 2.0f;
constexpr float kSphereRadius = 0.5f;
constexpr Point3 kSphereOffset{0.0f, 0.4f, 0.0f};

const std::vector<OctTriangle>& Terrain() {
  static const std::vector<OctTriangle> triangles = [] {
    std::vector<OctTriangle> all;
    zy::bench::AddRollingTerrain(all, kCells, kCellSize);
    return all;
  }();
  return triangles;
}

// Where each biped starts its step: slightly sunk into the ground, having
// come down 0.1 feet since the last one.
const std::vector<Point3>& Starts() {
  static const std::vector<Point3> starts = [] {
    std::mt19937 random(17);
    const float half = kCells * kCellSize / 2.0f - 2.0f;
    std::uniform_real_distribution<float> place(-half, half);
    std::vector<Point3> all;
    for (int i = 0; i < kBipeds; ++i) {
      const float x = place(random), z = place(random);
      all.push_back({x, zy::bench::TerrainHeight(x, z) + kStandLength - 0.05f, z});
    }
    return all;
  }();
  return starts;
}

struct CollisionWorld {
  zy::ZyEntityWorld entities;
  zy::ZyWorldData world;
  std::vector<zy::ZyEntity*> bipeds;
};

std::unique_ptr<zy::ZyVisual> BipedVisual() {
  auto visual = std::make_unique<zy::ZyVisual>(u"Body");
  visual->SetKey(u"BODY");
  auto root = std::make_unique<zy::ZyNode>();
  root->Frame().name = u"root";
  visual->AppendNode(std::move(root));
  auto chest = std::make_unique<zy::ZyNode>();
  chest->Frame().name = u"chest";
  chest->Frame().matrix = zy::TranslationMatrix(kSphereOffset);
  visual->AppendNode(std::move(chest));
  return visual;
}

void AddObject(zy::ZyEntity& entity, int32_t kind, float size, int32_t node) {
  zy::ZyCollisionObject& object = entity.collision.objects.emplace_back();
  object.kind = kind;
  object.size = size;
  object.visualName = u"Body";
  object.nodeIndex = node;
}

CollisionWorld& World() {
  static CollisionWorld* built = [] {
    auto* w = new CollisionWorld;
    w->world.SetTree(std::make_unique<zy::ZyOctTree>());
    for (const OctTriangle& t : Terrain()) {
      w->world.Tree()->AddTriangle(t.owner, t.vertex[0], t.vertex[1], t.vertex[2]);
    }
    for (int i = 0; i < kBipeds; ++i) {
      auto entity = std::make_unique<zy::ZyEntity>();
      entity->Bind(BipedVisual());
      entity->collision.model = 2;  // BIPED
      AddObject(*entity, zy::kColStandRay, kStandLength, 0);
      AddObject(*entity, zy::kColSphere, kSphereRadius, 1);
      w->bipeds.push_back(w->entities.Add(std::move(entity)));
    }
    return w;
  }();
  return *built;
}

void Restart(zy::ZyEntity& entity, Point3 start) {
  entity.SetPosition(start);
  entity.body.previousPosition = start + Point3{0.0f, 0.1f, 0.0f};
}

void BM_CollisionStepOctree(benchmark::State& state) {
  CollisionWorld& w = World();
  zy::CollisionStep step(w.entities, w.world, {});
  const std::vector<Point3>& starts = Starts();
  int64_t grounded = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBipeds; ++i) {
      Restart(*w.bipeds[i], starts[i]);
      step.AfterIntegrate(*w.bipeds[i], 1000);
      grounded += w.bipeds[i]->body.Tuning().onGround ? 1 : 0;
    }
  }
  state.counters["grounded_share"] = double(grounded) / double(state.iterations() * kBipeds);
}
BENCHMARK(BM_CollisionStepOctree)->Unit(benchmark::kMicrosecond);

// The stand ray's nearest facing hit over every triangle.
std::optional<double> StandRayByLoop(Point3 start, Point3 end) {
  const zy::Vec3d origin = zy::ToVec3d(start);
  const zy::Vec3d delta = zy::ToVec3d(end) - origin;
  const double length = std::sqrt(zy::Dot(delta, delta));
  const zy::Vec3d direction = delta * (1.0 / length);
  const Point3 facing = zy::ToPoint3(direction);
  std::optional<double> best;
  double limit = length;
  for (const OctTriangle& triangle : Terrain()) {
    const std::optional<double> t = zy::SegmentMeetsTriangle(origin, direction, 0.0, limit, triangle);
    if (!t || !(*t < limit)) continue;
    if (zy::AngleDegrees(facing, zy::FacingNormal(triangle)) < zy::ZyOctTree::kFacingAngle) continue;
    best = t;
    limit = *t;
  }
  return best;
}

// The sphere pushed out of each triangle it overlaps, one after the other.
Point3 SphereByLoop(Point3 centre) {
  zy::Vec3d c = zy::ToVec3d(centre);
  for (const OctTriangle& triangle : Terrain()) {
    const zy::Vec3d away = c - zy::NearestPointOnTriangle(c, triangle);
    const double d = std::sqrt(zy::Dot(away, away));
    if (d >= kSphereRadius || d <= 0.0) continue;
    c = c + away * ((kSphereRadius - d) / d);
  }
  return zy::ToPoint3(c);
}

void BM_CollisionStepLoop(benchmark::State& state) {
  const std::vector<Point3>& starts = Starts();
  int64_t grounded = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBipeds; ++i) {
      Point3 at = starts[i];
      const Point3 start = at + Point3{0.0f, 0.1f, 0.0f};
      const std::optional<double> hit = StandRayByLoop(start, at - Point3{0.0f, kStandLength, 0.0f});
      if (hit) {
        const float depth = float(kStandLength + 0.1 - *hit);
        if (depth > 0.0f) at.y += depth;
        ++grounded;
      }
      const Point3 sphere = SphereByLoop({at.x + kSphereOffset.x, at.y + kSphereOffset.y,
                                          at.z + kSphereOffset.z});
      benchmark::DoNotOptimize(sphere);
    }
  }
  state.counters["grounded_share"] = double(grounded) / double(state.iterations() * kBipeds);
}
BENCHMARK(BM_CollisionStepLoop)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
