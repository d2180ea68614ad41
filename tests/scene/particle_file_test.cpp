// Particle system files: every field of the three record versions, the
// sprite frames cut from the atlas, files refused whole (short, oversized
// counts, bad grid or version) and LoadSystemFile leaving the database as
// it was when a file is refused.
#include "scene/particles/particle_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_system.hpp"
#include "platform/random.hpp"
#include "platform/scratch_folder.hpp"
#include "scene/particle_bytes.hpp"
#include "scene/particles/particle_file_loader.hpp"
#include "scene/particles/particle_system_db.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using testing::PsyFile;
using testing::PsySystemFixture;
using testing::RecordBytes;

// length cuts the bytes short for the refusal tests; seed 7 fixes the sprite sizes that reading
// builds.
bool ReadPsy(const RecordBytes& bytes, ParticleSystemList& out, size_t length = std::string::npos) {
  ZyFileIO file;
  file.OpenMemory(bytes.Buffer(length));
  ZyRandom random(7);
  return ReadParticleSystemFile(file, random, out);
}

// Every field differs from the fixture defaults, so a field read into the wrong place shows up.
PsySystemFixture FullFixture(int32_t version) {
  PsySystemFixture f;
  f.version = version;
  f.name = u"Sparks";
  f.sequential = 0;
  f.frameMax = 120;
  f.frameMin = 80;
  f.emissionMax = 40;
  f.emissionMin = 20;
  f.texture = u"atlas.png";
  f.spriteCount = 3;
  f.grid = 2;
  f.blend = 1;
  f.shape = 2;
  f.emitterSize = {1.5f, 0.0f, 2.5f};
  // The first key counts 1 to 12, so values[11] being 12 shows all twelve were read in order.
  f.keys = {{0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {900, {}}};
  return f;
}

class ParticleFileVersions : public ::testing::TestWithParam<int32_t> {};

TEST_P(ParticleFileVersions, ReadsEveryFieldInFileOrder) {
  ParticleSystemList systems;
  ASSERT_TRUE(ReadPsy(PsyFile({FullFixture(GetParam())}), systems));
  ASSERT_EQ(systems.size(), 1u);
  const ParticleSettings& p = systems[0]->settings;
  EXPECT_EQ(p.name, u"Sparks");
  EXPECT_EQ(p.sequentialFrames, 0);
  EXPECT_EQ(p.frameIntervalMax, 120);
  EXPECT_EQ(p.frameIntervalMin, 80);
  EXPECT_EQ(p.emissionIntervalMax, 40);
  EXPECT_EQ(p.emissionIntervalMin, 20);
  EXPECT_EQ(p.textureName, u"atlas.png");
  EXPECT_EQ(p.spriteCount, 3);
  EXPECT_EQ(p.grid, 2);
  EXPECT_EQ(p.blendMode, 1);
  EXPECT_EQ(p.emitterShape, 2);
  EXPECT_EQ(p.emitterSize, (std::array<float, 3>{1.5f, 0.0f, 2.5f}));
  ASSERT_EQ(systems[0]->keys->size(), 2u);
  EXPECT_EQ((*systems[0]->keys)[0].values[11], 12.0f);
  EXPECT_EQ((*systems[0]->keys)[1].timeMs, 900);
}

// PsySystemRecord adds an extra word after each interval for version 2 only; reading must skip it.
INSTANTIATE_TEST_SUITE_P(Versions, ParticleFileVersions, ::testing::Values(1, 2, 3));

TEST(ParticleFile, CutsGridTimesGridSpritesRowByRow) {
  PsySystemFixture f;
  f.grid = 2;
  f.sizeMax = f.sizeMin = 2.0f;
  ParticleSystemList systems;
  ASSERT_TRUE(ReadPsy(PsyFile({f}), systems));
  // Grid 2 gives 2 × 2 = 4 sprites.
  const ParticleSprites& sprites = *systems[0]->sprites;
  ASSERT_EQ(sprites.size(), 4u);
  // Frame 1: row 0, column 1. Corners lower left, lower right, upper left, upper right.
  const std::vector<float> expected = {-1, -1, 0, 0.5f, 0.5f, 1, -1, 0, 1.0f, 0.5f,
                                       -1, 1,  0, 0.5f, 0.0f, 1, 1,  0, 1.0f, 0.0f};
  EXPECT_EQ(sprites[1]->vertices, expected);
  EXPECT_EQ(sprites[1]->material->slots[0].textureName, u"smoke.png");
  // 2 is the fixture's default blend value, carried into each sprite's material.
  EXPECT_EQ(sprites[1]->material->color.blendMode, 2);
  EXPECT_EQ(sprites[1]->material->color.diffuse, (Rgba{0, 0, 0, 1}));
}

TEST(ParticleFile, SpriteSizesAndCountsStayUsable) {
  struct Case {
    float sizeMin, sizeMax;
    int32_t spriteCount, grid;
    int32_t lowest, highest;  // quad sizes
    int32_t usable;
  };
  const Case cases[] = {
      {2.5f, 2.5f, 4, 2, 2, 2, 4},  // equal sizes: the maximum's whole part
      {1.0f, 4.0f, 1, 3, 1, 3, 1},  // drawn in min .. max - 1
      {3.0f, 1.0f, 9, 2, 1, 1, 4},  // reversed: the maximum; more sprites than cells
      {1.0f, 1.5f, 0, 1, 1, 1, 1},  // whole range 0: no modulus by zero; count 0 uses one
  };
  for (const Case& c : cases) {
    PsySystemFixture f;
    f.sizeMin = c.sizeMin;
    f.sizeMax = c.sizeMax;
    f.spriteCount = c.spriteCount;
    f.grid = c.grid;
    ParticleSystemList systems;
    ASSERT_TRUE(ReadPsy(PsyFile({f}), systems));
    EXPECT_EQ(systems[0]->UsableSprites(), c.usable) << c.spriteCount;
    for (const auto& sprite : *systems[0]->sprites) {
      // vertices[5] is the second corner's x and vertices[0] the first's, so their difference is
      // the quad's width.
      const float size = sprite->vertices[5] - sprite->vertices[0];
      EXPECT_GE(size, float(c.lowest));
      EXPECT_LE(size, float(c.highest));
    }
  }
}

TEST(ParticleFile, EveryShortenedFileIsRefusedWhole) {
  const RecordBytes bytes = PsyFile({FullFixture(3), FullFixture(2)});
  // The file holds a version 3 and a version 2 record; every prefix must fail.
  for (size_t length = 0; length < bytes.Size(); ++length) {
    ParticleSystemList systems;
    EXPECT_FALSE(ReadPsy(bytes, systems, length)) << length;
    // A failed read must not hand back the systems it had finished before the cut.
    EXPECT_TRUE(systems.empty());
  }
}

TEST(ParticleFile, RefusesCountsAndValuesTheBytesCannotHold) {
  struct Case {
    const char* what;
    RecordBytes bytes;
  };
  PsySystemFixture many_keys, negative_keys, no_grid, huge_grid, version4;
  // A key count of 2^30 against the bytes of no more keys than the fixture's two.
  many_keys.keyCount = 1 << 30;
  negative_keys.keyCount = -1;
  no_grid.grid = 0;
  // One above kParticleGridLimit is refused, as is 0.
  huge_grid.grid = kParticleGridLimit + 1;
  version4.version = 4;
  const Case cases[] = {
      {"system count past the data", PsyFile({PsySystemFixture()}, 1000)},
      {"negative system count", PsyFile({}, -1)},
      {"key count past the data", PsyFile({many_keys})},
      {"negative key count", PsyFile({negative_keys})},
      {"grid 0", PsyFile({no_grid})},
      {"grid above the limit", PsyFile({huge_grid})},
      {"unknown record version", PsyFile({version4})},
  };
  for (const Case& c : cases) {
    ParticleSystemList systems;
    EXPECT_FALSE(ReadPsy(c.bytes, systems)) << c.what;
    EXPECT_TRUE(systems.empty()) << c.what;
  }
}

TEST(ParticleFile, WritesVersionOneFileOfVersionThreeRecords) {
  ParticleSystemList systems;
  // The version 2 record is read first, so the written file must show how the writer stores it.
  ASSERT_TRUE(ReadPsy(PsyFile({FullFixture(2)}), systems));
  testing::ScratchFolder scratch;
  ZyFileIO out;
  ASSERT_TRUE(out.Open(nullptr, true, scratch.Engine("out.psy"), ZyFileIO::kWrite));
  ASSERT_TRUE(WriteParticleSystemFile(out, {systems[0].get()}));
  ASSERT_TRUE(out.Close());
  ZyFileIO in;
  ASSERT_TRUE(in.Open(nullptr, true, scratch.Engine("out.psy"), ZyFileIO::kRead));
  const auto written = in.ReadWhole();
  // The expected bytes are the same fields as a version 3 record in a version 1 file, so a version
  // 2 record is written back as version 3.
  const std::string expected = PsyFile({FullFixture(3)}).Str();
  EXPECT_EQ(std::string(written.begin(), written.end()), expected);
}

class ParticleLoaderTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so scratch exists before assets takes its path, and db
  // before loader takes it.
  ParticleLoaderTest() : assets(scratch.Engine() + u"/"), loader(assets, db) {}
  void Write(const std::string& name, const RecordBytes& bytes) {
    scratch.MakeFile(name, bytes.Str());
  }

  testing::ScratchFolder scratch;
  AssetSystem assets;
  ZyParticleSystemDB db;
  ParticleFileLoader loader;
  testing::CapturedLog log;
};

TEST_F(ParticleLoaderTest, GoodFileReplacesTheDatabase) {
  PsySystemFixture second;
  second.name = u"Fire";
  Write("one.psy", PsyFile({PsySystemFixture()}));
  Write("two.psy", PsyFile({FullFixture(3), second}));
  ASSERT_TRUE(loader.LoadSystemFile(u"one.psy"));
  // The second load empties the database before filling it, so Smoke is gone.
  ASSERT_TRUE(loader.LoadSystemFile(u"two.psy"));
  EXPECT_TRUE(log.Contains(u"LoadSystemFile loaded::two.psy"));
  EXPECT_EQ(db.Count(), 2u);
  EXPECT_EQ(db.Generation(), 2u);
  EXPECT_EQ(db.FindByName(u"Smoke"), nullptr);  // emptied first
  ASSERT_NE(db.FindByName(u"Fire"), nullptr);
  // Uids follow file order from 1: Sparks gets 1, Fire gets 2.
  EXPECT_EQ(db.FindByName(u"Fire")->uid, 2u);
  EXPECT_EQ(db.FindByUid(1)->settings.name, u"Sparks");
  EXPECT_EQ(db.FindByName(u"sparks"), nullptr);  // exact names
}

TEST_F(ParticleLoaderTest, RefusedFileChangesNothing) {
  Write("good.psy", PsyFile({PsySystemFixture()}));
  const RecordBytes two = PsyFile({FullFixture(3), FullFixture(1)});
  // The last 3 bytes are cut off the second record.
  scratch.MakeFile("cut.psy", two.Str().substr(0, two.Size() - 3));
  // The file claims two systems but holds one.
  Write("oversized.psy", PsyFile({FullFixture(3)}, 2));
  ASSERT_TRUE(loader.LoadSystemFile(u"good.psy"));
  for (const char16_t* name : {u"cut.psy", u"oversized.psy", u"missing.psy"}) {
    EXPECT_FALSE(loader.LoadSystemFile(name));
    EXPECT_TRUE(log.Contains(std::u16string(u"LoadSystemFile Failed to load::") + name));
  }
  // After three refused loads the good file's single system and its generation remain.
  EXPECT_EQ(db.Count(), 1u);
  EXPECT_EQ(db.Generation(), 1u);
  EXPECT_NE(db.FindByName(u"Smoke"), nullptr);
}

}  // namespace
}  // namespace zy
