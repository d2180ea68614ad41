// Ray casts through the world octree next to a loop over every triangle
// doing the same test (segment against triangle, facing rule, nearest hit),
// on a 100,000-triangle world: a rolling grid terrain of 4-foot cells with
// 800 walls standing on it. Two kinds of query: short downward probes
// (ground contact) and 500-foot horizontal rays at eye height (sight and
// picking). Goal: the octree at least 100x fewer ns per query than the loop.
//
// Also: building the tree from the world's triangles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "bench/rolling_terrain.hpp"
#include "scene/world/oct_geometry.hpp"
#include "scene/world/oct_tree.hpp"

namespace {

using zy::OctTriangle;
using zy::Point3;

// The world spans 220 x 4 = 880 feet per side, centred on the origin, so x and z run from -440 to
// 440.
constexpr int kCells = 220;  // 220 x 220 cells, two triangles each: 96,800
constexpr float kCellSize = 4.0f;
constexpr int kWalls = 800;  // four triangles each (two faces): 3,200
// Each query benchmark cycles through this many fixed segments, so the octree run and the loop run
// answer the same queries in the same order.
constexpr int kQueries = 4096;

// A wall 20 feet long and 10 high, both faces.
void AddWalls(std::vector<OctTriangle>& triangles) {
  // A fixed seed makes the walls the same in every run, so the tree and the loop always see the
  // same world.
  std::mt19937 random(7);
  // Centres stay 20 feet inside the edge: 440 - 20 = 420. A wall reaches 10 feet either way from
  // its centre, so it ends at most 430 from the origin.
  const float half_world = kCells * kCellSize / 2.0f - 20.0f;
  std::uniform_real_distribution<float> place(-half_world, half_world);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
  for (int w = 0; w < kWalls; ++w) {
    const float x = place(random), z = place(random), angle = turn(random);
    // The base sits one foot below the terrain height at the wall's centre, so the wall reaches
    // into the ground there rather than floating above it.
    const float base = zy::bench::TerrainHeight(x, z) - 1.0f;
    const Point3 along = {10.0f * std::cos(angle), 0.0f, 10.0f * std::sin(angle)};
    const Point3 p0 = {x - along.x, base, z - along.z}, p1 = {x + along.x, base, z + along.z};
    const Point3 q0 = {p0.x, base + 10.0f, p0.z}, q1 = {p1.x, base + 10.0f, p1.z};
    const int32_t owner = 2 + w;
    // The first two triangles cover the wall's rectangle in one winding and the last two cover it
    // in the opposite winding, which gives the two faces.
    triangles.push_back({owner, {p0, p1, q0}});
    triangles.push_back({owner, {q1, q0, p1}});
    triangles.push_back({owner, {p0, q0, p1}});
    triangles.push_back({owner, {q1, p1, q0}});
  }
}

const std::vector<OctTriangle>& WorldTriangles() {
  // Built once on first use and shared by every benchmark. The loop benchmarks test this vector in
  // the same order that the tree was filled from.
  static const std::vector<OctTriangle> triangles = [] {
    std::vector<OctTriangle> all;
    zy::bench::AddRollingTerrain(all, kCells, kCellSize);
    AddWalls(all);
    return all;
  }();
  return triangles;
}

std::unique_ptr<zy::ZyOctTree> BuildTree() {
  auto tree = std::make_unique<zy::ZyOctTree>();
  for (const OctTriangle& t : WorldTriangles()) {
    tree->AddTriangle(t.owner, t.vertex[0], t.vertex[1], t.vertex[2]);
  }
  return tree;
}

const zy::ZyOctTree& WorldTree() {
  // The first benchmark to call this pays for the build before its timed loop starts, and later
  // ones reuse the same tree.
  static const std::unique_ptr<zy::ZyOctTree> tree = BuildTree();
  return *tree;
}

struct Segment {
  Point3 start;
  Point3 end;
};

std::vector<Segment> ShortDownwardProbes() {
  std::mt19937 random(11);
  const float half_world = kCells * kCellSize / 2.0f - 1.0f;
  std::uniform_real_distribution<float> place(-half_world, half_world);
  std::vector<Segment> segments;
  for (int i = 0; i < kQueries; ++i) {
    const float x = place(random), z = place(random), y = zy::bench::TerrainHeight(x, z);
    // A 10-foot segment from 5 feet above the ground to 5 feet below, so it crosses the terrain at
    // its centre.
    segments.push_back({{x, y + 5.0f, z}, {x, y - 5.0f, z}});
  }
  return segments;
}

std::vector<Segment> HorizontalRays() {
  std::mt19937 random(13);
  const float half_world = kCells * kCellSize / 2.0f - 1.0f;
  std::uniform_real_distribution<float> place(-half_world, half_world);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
  std::vector<Segment> segments;
  for (int i = 0; i < kQueries; ++i) {
    const float x = place(random), z = place(random), angle = turn(random);
    // Eye height is 5.5 feet above the ground at the start, and the ray stays level. Near the edge
    // it can run past the world: from x = 400 heading toward +x it ends at 900.
    const float y = zy::bench::TerrainHeight(x, z) + 5.5f;
    segments.push_back(
        {{x, y, z}, {x + 500.0f * std::cos(angle), y, z + 500.0f * std::sin(angle)}});
  }
  return segments;
}

// The nearest facing hit by testing every triangle.
std::optional<double> NearestByLoop(const std::vector<OctTriangle>& triangles, const Segment& s) {
  const zy::Vec3d origin = zy::ToVec3d(s.start);
  const zy::Vec3d delta = zy::ToVec3d(s.end) - origin;
  const double length = std::sqrt(zy::Dot(delta, delta));
  const zy::Vec3d direction = delta * (1.0 / length);
  const Point3 facing = zy::ToPoint3(direction);
  std::optional<double> best;
  // limit shrinks to each hit, so a later triangle counts only if it is strictly nearer. At an
  // equal distance the earlier triangle keeps the hit.
  double limit = length;
  for (const OctTriangle& triangle : triangles) {
    const std::optional<double> t =
        zy::SegmentMeetsTriangle(origin, direction, 0.0, limit, triangle);
    if (!t || !(*t < limit)) continue;
    // A triangle whose facing normal lies within kFacingAngle degrees of the ray's direction is
    // skipped, whatever its distance.
    if (zy::AngleDegrees(facing, zy::FacingNormal(triangle)) < zy::ZyOctTree::kFacingAngle)
      continue;
    best = t;
    limit = *t;
  }
  return best;
}

void RunOctree(benchmark::State& state, const std::vector<Segment>& segments) {
  const zy::ZyOctTree& tree = WorldTree();
  size_t next = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    // The index wraps at the end of the list, so long runs repeat the same queries in order.
    const Segment& s = segments[next++ % segments.size()];
    const std::optional<zy::OctRayHit> hit = tree.RayCast(s.start, s.end);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  // Comparing this share between the tree run and the loop run of one query kind shows whether
  // both find a hit equally often.
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}

void RunLoop(benchmark::State& state, const std::vector<Segment>& segments) {
  const std::vector<OctTriangle>& triangles = WorldTriangles();
  size_t next = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    const std::optional<double> hit = NearestByLoop(triangles, segments[next++ % segments.size()]);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}

void BM_OctreeShortDownward(benchmark::State& state) {
  // A static made before the timed loop on the first run. The loop benchmark makes its own from
  // the same seed, so the segments match.
  static const std::vector<Segment> segments = ShortDownwardProbes();
  RunOctree(state, segments);
}
BENCHMARK(BM_OctreeShortDownward)->Unit(benchmark::kNanosecond);

void BM_LoopShortDownward(benchmark::State& state) {
  static const std::vector<Segment> segments = ShortDownwardProbes();
  RunLoop(state, segments);
}
BENCHMARK(BM_LoopShortDownward)->Unit(benchmark::kNanosecond);

void BM_OctreeHorizontal500(benchmark::State& state) {
  static const std::vector<Segment> segments = HorizontalRays();
  RunOctree(state, segments);
}
BENCHMARK(BM_OctreeHorizontal500)->Unit(benchmark::kNanosecond);

void BM_LoopHorizontal500(benchmark::State& state) {
  static const std::vector<Segment> segments = HorizontalRays();
  RunLoop(state, segments);
}
BENCHMARK(BM_LoopHorizontal500)->Unit(benchmark::kNanosecond);

void BM_BuildTree(benchmark::State& state) {
  // Each iteration builds a whole tree, and the temporary is destroyed at the end of the
  // statement, so freeing it is timed too.
  for (auto _ : state) benchmark::DoNotOptimize(BuildTree());
  // Items count the triangles inserted, 100,000 per build.
  state.SetItemsProcessed(state.iterations() * int64_t(WorldTriangles().size()));
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
