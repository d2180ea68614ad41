// Particle system copies on a seeded generator and a driven clock:
// emission times, death past the last key, sprite frames, emitter offsets,
// degenerate ranges, the batch's vertices and growth, and copies that
// follow (or outlive) a reloaded database.
#include "scene/particles/particle_copy.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "base/rotation.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "scene/particles/particle_keys.hpp"
#include "scene/particles/particle_system_db.hpp"

namespace zy {
namespace {

// The twelve key values are three turns, three offsets, three scales and three colour values (see
// BatchHoldsCameraFacingQuadsInWorldSpace); the default means no turn, no offset, scale 1 and full
// colour.
ParticleKeyPoint Key(int32_t time,
                     std::array<float, 12> values = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}) {
  return {time, values};
}

// A template as a file would give it, sprites built.
std::unique_ptr<ZyParticleSystem> Template(ParticleSettings settings, ParticleKeyTable keys,
                                           ZyRandom& random) {
  auto system = std::make_unique<ZyParticleSystem>();
  system->settings = std::move(settings);
  system->keys = std::make_shared<ParticleKeyTable>(std::move(keys));
  // Sprites are built with the fixture's seeded generator, so sizes and frames repeat from run to
  // run.
  system->BuildSprites(random);
  return system;
}

// Equal minimum and maximum make each interval fixed, so the tests below can predict times
// exactly.
ParticleSettings Steady(int32_t emission, int32_t frame = 0) {
  ParticleSettings p;
  p.name = u"Steady";
  p.emissionIntervalMin = p.emissionIntervalMax = emission;
  p.frameIntervalMin = p.frameIntervalMax = frame;
  p.spriteSizeMin = p.spriteSizeMax = 2.0f;
  return p;
}

class ParticleCopyTest : public ::testing::Test {
 protected:
  ZyParticleSystemCopy& Make(ParticleSettings settings, ParticleKeyTable keys) {
    system = Template(std::move(settings), std::move(keys), random);
    // The copy's start time is the clock's 1000 ms, so the tests measure ages from there.
    copy = std::make_unique<ZyParticleSystemCopy>(*system, 0, clock.NowMs());
    return *copy;
  }
  int Step(uint32_t ms) {
    clock.Advance(ms);
    // The returned value is the live particle count; DiesInTheFrameItOutlivesTheLastKey compares
    // it with the expected number alive.
    return copy->Update(clock.NowMs(), kIdentityMatrix4, random);
  }

  // A fixed seed makes the random frames, offsets and yaws repeat from run to run.
  ZyRandom random{12345};
  FakeClock clock{1000};
  std::unique_ptr<ZyParticleSystem> system;
  std::unique_ptr<ZyParticleSystemCopy> copy;
};

TEST_F(ParticleCopyTest, EqualBoundsEmitStrictlyAfterEachInterval) {
  Make(Steady(50), {Key(0), Key(100000)});
  std::vector<uint32_t> births;
  for (int ms = 1; ms <= 200; ++ms) {
    const size_t before = copy->Particles().size();
    Step(1);
    // Records birth times relative to the start at 1000 ms.
    if (copy->Particles().size() > before) births.push_back(clock.NowMs() - 1000);
  }
  // With an interval of 50 a particle appears only once 51 ms have passed, and the next count
  // starts from that birth: 51, 102, 153.
  EXPECT_EQ(births, (std::vector<uint32_t>{51, 102, 153}));
}

TEST_F(ParticleCopyTest, DiesInTheFrameItOutlivesTheLastKey) {
  // Emission interval 0 gives a birth on the first update; the last key at 1000 ms sets the
  // lifetime.
  Make(Steady(0), {Key(0), Key(500), Key(1000)});
  Step(1);  // born
  copy->SetEmitting(false);
  struct Case {
    uint32_t step;
    int live;
  };
  // Age 1000 equals the last key's time and still lives; only 1001 is past it.
  for (const Case& c : {Case{999, 1}, Case{1, 1}, Case{1, 0}}) {  // ages 999, 1000, 1001
    EXPECT_EQ(Step(c.step), c.live) << clock.NowMs();
  }
  EXPECT_EQ(copy->LiveCount(), 0);
  // Once the particle dies its quad also leaves the batch.
  EXPECT_EQ(copy->Batch()->indices.Count(), 0);
}

TEST_F(ParticleCopyTest, SequentialFramesRunThroughTheSpritesAndWrap) {
  ParticleSettings p = Steady(0, 100);
  p.sequentialFrames = 1;
  p.grid = 2;
  p.spriteCount = 4;
  Make(p, {Key(0), Key(100000)});
  Step(1);
  copy->SetEmitting(false);
  std::vector<int32_t> frames{copy->Particles()[0].frame};
  // Each loop moves 101 ms, so the frame advances once per loop; after the fourth sprite it wraps
  // back to 0.
  for (int i = 0; i < 4; ++i) {
    Step(100);  // exactly the duration: no change yet
    Step(1);
    frames.push_back(copy->Particles()[0].frame);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 0}));
}

TEST_F(ParticleCopyTest, RandomFramesUseTheLastSpriteOnlyAtBirth) {
  ParticleSettings p = Steady(0, 1);
  p.grid = 2;
  p.spriteCount = 4;
  Make(p, {Key(0), Key(100000)});
  std::set<int32_t> at_birth;
  // One particle is born per update, and the last one born is read straight away.
  for (int i = 0; i < 200; ++i) {
    Step(1);
    at_birth.insert(copy->Particles().back().frame);
  }
  copy->SetEmitting(false);
  std::set<int32_t> later;
  for (int i = 0; i < 20; ++i) {
    // Steps of 2 pass the frame interval of 1, so every living particle changes frame in every
    // loop.
    Step(2);
    for (const ZyParticle& particle : copy->Particles()) later.insert(particle.frame);
  }
  EXPECT_EQ(at_birth, (std::set<int32_t>{0, 1, 2, 3}));
  // Later frame changes never reach sprite 3, though births do.
  EXPECT_EQ(later, (std::set<int32_t>{0, 1, 2}));
}

TEST_F(ParticleCopyTest, EmitterOffsetsStayInsideTheShape) {
  struct Case {
    int32_t shape;
    std::array<float, 3> size;
  };
  const Case cases[] = {{kParticleShapeSphere, {2.0f, 0, 0}},
                        {kParticleShapeBox, {1.0f, 0.0f, 3.0f}},
                        {kParticleShapeSphere, {0.05f, 0, 0}},       // floor(10 r) = 0
                        {kParticleShapeBox, {0.01f, -2.0f, 0.0f}}};  // floor(20 h) = 0 and below
  for (const Case& c : cases) {
    ParticleSettings p = Steady(0);
    p.emitterShape = c.shape;
    p.emitterSize = c.size;
    Make(p, {Key(0), Key(100000)});
    // Offsets are measured from the emitter's position (10, 20, 30).
    copy->SetEmitterMatrix(TranslationMatrix({10, 20, 30}));
    // Emission interval 0 and a 100000 ms life: 300 updates leave 300 particles alive.
    for (int i = 0; i < 300; ++i) Step(1);
    ASSERT_EQ(copy->Particles().size(), 300u);
    for (const ZyParticle& particle : copy->Particles()) {
      const Vector3 d = MatrixPosition(particle.matrix) - Vector3{10, 20, 30};
      if (c.shape == kParticleShapeSphere) {
        EXPECT_LE(Length(d), c.size[0] + 1e-4f);
      } else {
        // The box check compares against absolute sizes, so the negative y extent still bounds the
        // offset.
        EXPECT_LE(std::fabs(d.x), std::fabs(c.size[0]) + 1e-4f);
        EXPECT_LE(std::fabs(d.y), std::fabs(c.size[1]) + 1e-4f);
        EXPECT_LE(std::fabs(d.z), std::fabs(c.size[2]) + 1e-4f);
      }
    }
  }
}

TEST_F(ParticleCopyTest, DegenerateRangesNeitherDivideByZeroNorStall) {
  struct Case {
    int32_t emitMin, emitMax, frameMin, frameMax;
    size_t born;  // in 100 updates of 1 ms
  };
  const Case cases[] = {
      {0, 0, 0, 0, 100},      // every update
      {30, 10, 50, 20, 3},    // reversed: the minimum
      {-5, -5, -1, -1, 100},  // negative: every update, frames change every update
      {10, 10, 5, 5, 9},
  };
  for (const Case& c : cases) {
    ParticleSettings p;
    p.name = u"Odd";
    p.emissionIntervalMin = c.emitMin;
    p.emissionIntervalMax = c.emitMax;
    p.frameIntervalMin = c.frameMin;
    p.frameIntervalMax = c.frameMax;
    // Sprite count 0 must not stop emission.
    p.spriteCount = 0;
    Make(p, {Key(0), Key(100000)});
    for (int i = 0; i < 100; ++i) Step(1);
    EXPECT_EQ(copy->Particles().size(), c.born) << c.emitMin << " " << c.emitMax;
  }
}

TEST(ParticleKeys, InterpolateHoldAndEnd) {
  std::array<float, 12> half{};
  half.fill(0.5f);
  std::array<float, 12> one{};
  one.fill(1.0f);
  const ParticleKeyTable late_start = {Key(200, half), Key(600, one)};
  const ParticleKeyTable from_zero = {Key(0, half), Key(400, one)};
  struct Case {
    const ParticleKeyTable* keys;
    int64_t age;
    bool alive;
    float value;
  };
  const Case cases[] = {
      {&from_zero, 0, true, 0.5f},     {&from_zero, 200, true, 0.75f},
      {&from_zero, 400, true, 1.0f},   {&from_zero, 401, false, 0.0f},
      {&late_start, 0, true, 0.5f},    {&late_start, 100, true, 0.5f},  // held before the first key
      {&late_start, 400, true, 0.75f},
  };
  for (const Case& c : cases) {
    ParticleValues values{};
    EXPECT_EQ(ParticleValuesAt(*c.keys, c.age, values), c.alive) << c.age;
    if (c.alive) {
      EXPECT_FLOAT_EQ(values[4], c.value) << c.age;
    }
  }
}

TEST_F(ParticleCopyTest, BatchHoldsCameraFacingQuadsInWorldSpace) {
  std::array<float, 12> v{0, 0, 0, 0, 0, 0, 2, 1, 1, 0.2f, 0.4f, 0.6f};
  // Scale 2, 1, 1 and colour 0.2, 0.4, 0.6 at both keys, so nothing changes with age.
  Make(Steady(0), {Key(0, v), Key(1000, v)});
  copy->SetEmitterMatrix(TranslationMatrix({5, 6, 7}));
  const Matrix4 camera = RotationY(90.0f);  // its x axis is world -z
  clock.Advance(1);
  ASSERT_EQ(copy->Update(clock.NowMs(), camera, random), 1);
  const CZyMesh& batch = *copy->Batch();
  EXPECT_EQ(batch.vertexCount, 4);
  // Two triangles per quad over its four corners.
  EXPECT_EQ(batch.indices.indices32, (std::vector<uint32_t>{2, 1, 0, 1, 2, 3}));
  // Sprite of size 2 scaled 2 along the camera's x: corners at x -2 / +2, y -1 / +1.
  const float expected[4][9] = {{5, 5, 9, 0.2f, 0.4f, 0.6f, 1, 0, 1},
                                {5, 5, 5, 0.2f, 0.4f, 0.6f, 1, 1, 1},
                                {5, 7, 9, 0.2f, 0.4f, 0.6f, 1, 0, 0},
                                {5, 7, 5, 0.2f, 0.4f, 0.6f, 1, 1, 0}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int f = 0; f < 9; ++f) {
      EXPECT_NEAR(batch.vertices[size_t(corner * 9 + f)], expected[corner][f], 1e-5f)
          << corner << "," << f;
    }
  }
  // Steady sets no texture, so the batch material's texture name is empty.
  EXPECT_EQ(batch.material->slots[0].textureName, u"");
  // The batch reference is taken at the emitter's position, x 5.
  EXPECT_EQ(copy->BatchReference().x, 5.0f);
}

// The offset is taken in the particle's own frame after the key turns
// (x, then y, then z, each about the turned axes); scale 0 puts all four
// corners at that point.
TEST_F(ParticleCopyTest, KeyOffsetMovesAlongTheParticlesTurnedAxes) {
  struct Case {
    std::array<float, 3> turn;
    std::array<float, 3> offset;
    Vector3 local;  // where the offset ends up along the particle's axes
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{90, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // y turns about the x-turned axis
  };
  for (const Case& c : cases) {
    // Scale 0 at both keys collapses the quad, so its first vertex lies exactly where the offset
    // lands.
    std::array<float, 12> v{c.turn[0], c.turn[1], c.turn[2], c.offset[0], c.offset[1], c.offset[2],
                            0, 0, 0, 1, 1, 1};
    Make(Steady(0), {Key(0, v), Key(1000, v)});
    Step(1);
    const Matrix4& p = copy->Particles()[0].matrix;  // turned by a random yaw at birth
    // The expected point applies the particle's own rotation, so its random birth yaw does not
    // matter.
    const Vector3 expected = MatrixPosition(p) + RotateDirection(p, c.local);
    const float* first = copy->Batch()->vertices.data();
    EXPECT_NEAR(first[0], expected.x, 1e-5f) << c.turn[0] << "," << c.turn[1];
    EXPECT_NEAR(first[1], expected.y, 1e-5f) << c.turn[0] << "," << c.turn[1];
    EXPECT_NEAR(first[2], expected.z, 1e-5f) << c.turn[0] << "," << c.turn[1];
  }
}

TEST_F(ParticleCopyTest, BatchGrowsPastItsFirstRoom) {
  Make(Steady(0), {Key(0), Key(5000)});  // a minimum of 0: room 4096 quads at first
  // One birth per update and a 5000 ms life leave all 4200 alive, past the first room of 4096.
  for (int i = 0; i < 4200; ++i) Step(1);
  EXPECT_EQ(copy->LiveCount(), 4200);
  EXPECT_EQ(copy->Batch()->vertexCount, 4 * 4200);
  EXPECT_EQ(copy->Batch()->indices.Count(), 6 * 4200);
  // The last index is the fourth corner of quad 4199: 4 × 4199 + 3 = 16799, so indices keep
  // counting across the growth.
  EXPECT_EQ(copy->Batch()->indices.indices32.back(), 4u * 4199u + 3u);
}

TEST(ParticleCopyReload, FollowsTheNewTemplateOrKeepsItsOwn) {
  ZyRandom random(3);
  ZyParticleSystemDB db;
  // Each load replaces the whole database with one template. The named flag decides whether that
  // template is called Steady, the name the copy follows.
  auto load = [&](std::u16string texture, int32_t life, bool named) {
    ParticleSettings p = Steady(0);
    p.name = named ? u"Steady" : u"Other";
    p.textureName = std::move(texture);
    ParticleSystemList list;
    list.push_back(Template(p, {Key(0), Key(life)}, random));
    db.Replace(std::move(list));
  };
  load(u"first.png", 1000, true);
  std::unique_ptr<ZyParticleSystemCopy> copy = db.MakeCopy(u"Steady", 0);
  ASSERT_TRUE(copy);
  EXPECT_EQ(db.MakeCopy(u"Missing", 0), nullptr);
  // The first update at time 1 emits one particle.
  EXPECT_EQ(copy->UpdateAndDraw(db, 1, kIdentityMatrix4), 1);
  load(u"second.png", 1000, true);
  EXPECT_EQ(copy->UpdateAndDraw(db, 2, kIdentityMatrix4), 0);  // started again, nothing due yet
  EXPECT_EQ(copy->Batch()->material->slots[0].textureName, u"second.png");
  load(u"third.png", 1000, false);  // the new file lacks the name: the copy keeps its data
  // Times 3 through 9 are seven updates, each emitting one of the kept template's particles, so
  // seven are alive.
  for (uint32_t now = 3; now < 10; ++now) copy->UpdateAndDraw(db, now, kIdentityMatrix4);
  EXPECT_EQ(copy->Settings().textureName, u"second.png");
  EXPECT_EQ(copy->LiveCount(), 7);
}

TEST_F(ParticleCopyTest, DisabledCopyLetsItsParticlesFinish) {
  Make(Steady(0), {Key(0), Key(10)});
  // Births at 1001 through 1005 ms, with a 10 ms life from the last key.
  for (int i = 0; i < 5; ++i) Step(1);
  copy->SetEmitting(false);
  EXPECT_EQ(Step(1), 5);
  EXPECT_EQ(Step(6), 4);  // the first born (age 11) is gone
  // By 1022 ms even the last born is 17 ms old, so none are left.
  EXPECT_EQ(Step(10), 0);
}

}  // namespace
}  // namespace zy
