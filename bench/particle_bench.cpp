// One frame of a particle system copy with 10,000 live particles: ageing
// (key interpolation, sprite frames) and writing the camera-facing batch,
// next to a bare structure-of-arrays loop doing the same arithmetic on the
// same numbers. The goal is within 2x of the bare loop.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "base/rotation.hpp"
#include "platform/random.hpp"
#include "scene/particles/particle_copy.hpp"

namespace {

using namespace zy;

constexpr int kLive = 10000;
// The lifetime is long enough that no particle reaches its last key during a run: after 10,000
// warm-up ms plus 16 ms per frame, t stays near 0.00001.
constexpr int32_t kLifeMs = 1000000000;
// Key values at age 0; kLast holds them at kLifeMs. Each value is interpolated linearly between
// the two. In the bare loop, entries 3–5 are an offset, 6–8 scale the corners, and 9–11 are copied
// into every vertex.
constexpr std::array<float, 12> kFirst{0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0.5f, 0.25f};
constexpr std::array<float, 12> kLast{0, 0, 0, 0, 5, 0, 2, 2, 2, 0, 0, 0};

std::unique_ptr<ZyParticleSystem> BenchTemplate(ZyRandom& random) {
  auto system = std::make_unique<ZyParticleSystem>();
  ParticleSettings& p = system->settings;
  p.name = u"Bench";
  // The bare loop mirrors these settings: a frame changes after more than 100 ms, cycles through 4
  // frames, and steps texture coordinates by 0.5 on a 2-wide grid.
  p.sequentialFrames = 1;
  p.frameIntervalMin = p.frameIntervalMax = 100;
  p.grid = 2;
  p.spriteCount = 4;
  p.spriteSizeMin = p.spriteSizeMax = 2.0f;
  p.emitterShape = kParticleShapeSphere;
  p.emitterSize = {3.0f, 0, 0};
  system->keys =
      std::make_shared<ParticleKeyTable>(ParticleKeyTable{{0, kFirst}, {kLifeMs, kLast}});
  system->BuildSprites(random);
  return system;
}

const Matrix4 kCamera = Multiply(RotationX(20.0f), RotationY(35.0f));

void BM_CopyFrame(benchmark::State& state) {
  ZyRandom random(99);
  auto system = BenchTemplate(random);
  ZyParticleSystemCopy copy(*system, 0, 0);
  uint32_t now = 0;
  // Warm-up of kLive updates one ms apart before timing starts. The bare version matches this
  // spacing with birth[i] = i and a start time of kLive.
  for (int i = 0; i < kLive; ++i) copy.Update(++now, kCamera, random);
  copy.SetEmitting(false);
  for (auto _ : state) {
    now += 16;
    benchmark::DoNotOptimize(copy.Update(now, kCamera, random));
    benchmark::ClobberMemory();
  }
  // Items per second counts particles, not vertices.
  state.SetItemsProcessed(state.iterations() * kLive);
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMicrosecond);

// The same particles as plain arrays: birth, frame clock, position and the
// three axes of each particle's matrix; two keys; the same quads out.
struct BareParticles {
  std::vector<uint32_t> birth, frameChange;
  std::vector<int32_t> frame;
  std::vector<float> px, py, pz;
  std::vector<std::array<float, 9>> axes;
};

void BareFrame(BareParticles& b, uint32_t now, const std::array<float, 12>& corners_x,
               std::vector<float>& vertices, std::vector<uint32_t>& indices) {
  const Matrix4& c = kCamera;
  float* out = vertices.data();
  uint32_t* index = indices.data();
  const size_t n = b.px.size();
  for (size_t i = 0; i < n; ++i) {
    // The unsigned subtraction is taken before widening, so a birth time just ahead of now wraps
    // to a large age rather than a negative one.
    const int64_t age = int64_t(now - b.birth[i]);
    if (age > kLifeMs) continue;
    const float t = float(age) / float(kLifeMs);
    std::array<float, 12> v;
    for (size_t k = 0; k < 12; ++k) v[k] = kFirst[k] + (kLast[k] - kFirst[k]) * t;
    // Example: a particle whose clock was set at 100 and is read at 216 moves from frame 2 to
    // frame 3. After frame 3 it wraps back to 0.
    if (now - b.frameChange[i] > 100) {
      b.frame[i] = (b.frame[i] + 1) % 4;
      b.frameChange[i] = now;
    }
    const std::array<float, 9>& a = b.axes[i];
    // The key offset is rotated into the particle's own axes and then added to its position.
    const float x = b.px[i] + v[3] * a[0] + v[4] * a[3] + v[5] * a[6];
    const float y = b.py[i] + v[3] * a[1] + v[4] * a[4] + v[5] * a[7];
    const float z = b.pz[i] + v[3] * a[2] + v[4] * a[5] + v[5] * a[8];
    // Each vertex is 9 floats: position, the three copied key values, 1.0, and u and v. Four
    // vertices make the 36 floats reserved per particle.
    for (int k = 0; k < 4; ++k, out += 9) {
      const float cx = corners_x[size_t(k * 3)] * v[6], cy = corners_x[size_t(k * 3 + 1)] * v[7];
      const float cz = corners_x[size_t(k * 3 + 2)] * v[8];
      out[0] = x + cx * c[0] + cy * c[4] + cz * c[8];
      out[1] = y + cx * c[1] + cy * c[5] + cz * c[9];
      out[2] = z + cx * c[2] + cy * c[6] + cz * c[10];
      out[3] = v[9];
      out[4] = v[10];
      out[5] = v[11];
      out[6] = 1.0f;
      // Frame bits pick a grid cell: frame 3 gives (0.5, 0.5) and frame 2 gives (0, 0.5).
      out[7] = float(b.frame[i] & 1) * 0.5f;
      out[8] = float(b.frame[i] >> 1) * 0.5f;
    }
    const uint32_t base = uint32_t(i) * 4;
    // The quad becomes two triangles, (2,1,0) and (1,2,3), over the corners in the order laid out
    // below.
    const uint32_t quad[6] = {base + 2, base + 1, base, base + 1, base + 2, base + 3};
    for (uint32_t q : quad) *index++ = q;
  }
}

void BM_BareStructureOfArrays(benchmark::State& state) {
  BareParticles b;
  ZyRandom random(99);
  for (int i = 0; i < kLive; ++i) {
    b.birth.push_back(uint32_t(i));
    b.frameChange.push_back(uint32_t(i));
    b.frame.push_back(0);
    b.px.push_back(float(random.Next() % 60) * 0.1f);
    b.py.push_back(float(random.Next() % 60) * 0.1f);
    b.pz.push_back(float(random.Next() % 60) * 0.1f);
    // Only the 3x3 rotation part of each matrix is kept, as three 3-float columns.
    const Matrix4 m = RotationY(float(random.Next() % 360));
    b.axes.push_back({m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]});
  }
  // Unit-square corners in the order (-1,-1), (1,-1), (-1,1), (1,1), lying in the camera's plane.
  const std::array<float, 12> corners{-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
  std::vector<float> vertices(size_t(kLive) * 36);
  std::vector<uint32_t> indices(size_t(kLive) * 6);
  uint32_t now = kLive;
  for (auto _ : state) {
    now += 16;
    BareFrame(b, now, corners, vertices, indices);
    // Without these calls the compiler could drop vertex writes that nothing reads.
    benchmark::DoNotOptimize(vertices.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLive);
}
BENCHMARK(BM_BareStructureOfArrays)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
