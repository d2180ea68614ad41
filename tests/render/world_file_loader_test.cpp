// World files reach the world data through LoadSystemFile: read whole,
// their visible meshes prepared, their companion script run; a file that
// does not load leaves the world as it was, and a name may not leave the
// asset path.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "assets/asset_system.hpp"
#include "assets/file_io.hpp"
#include "mesh_gl_fixture.hpp"
#include "platform/clock.hpp"
#include "platform/scratch_folder.hpp"
#include "render/mesh/mesh_setup.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world_bytes.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

using testing::WorldObjectFixture;

// Tests loading .zyx world files into ZyWorldData through LoadSystemFile and through the "zyx"
// asset kind. The fixture wires the commands as the visual tests do. It gives the processor a
// script-file reader that records each path asked for and returns one Log line, so a test sees
// whether and where a companion script was sought and that it ran. TwoObjects builds a file
// holding a mesh object, Floor, and a light object, Lamp. Checks read the world count, prepared
// meshes, the recorded script paths and the log.
class WorldFileLoaderTest : public ::testing::Test {
 protected:
  WorldFileLoaderTest() {
    assets.SetAssetPath(folder.Engine() + u"/");
    ConnectMeshes({processor, assets, *fake.state, *fake.textures, visuals, world, clock});
    // The reader always succeeds, so a failed load can avoid running the script only by never
    // asking for it.
    processor.SetScriptFileReader(
        [this](std::u16string_view path) -> std::optional<std::vector<std::u16string>> {
          scriptsAsked.emplace_back(path);
          return std::vector<std::u16string>{u"Log(companion ran)"};
        });
    log.Clear();  // the device's probe lines
  }

  static std::string TwoObjects() {
    WorldObjectFixture floor;
    floor.id = 1;
    floor.name = u"Floor";
    floor.mesh = testing::MeshRecordV4(testing::TriangleMesh());
    WorldObjectFixture lamp;
    lamp.id = 2;
    lamp.name = u"Lamp";
    lamp.light = testing::LightRecordV3(testing::DefaultMaterialRecord());
    return testing::WorldFileRecord({floor, lamp}).Str();
  }

  testing::RenderLog log;
  testing::ScratchFolder folder;
  testing::MeshGl fake;
  AssetSystem assets{u""};
  ZyVisualDB visuals;
  ZyWorldData world;
  FakeClock clock{500};
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
  std::vector<std::u16string> scriptsAsked;
};

TEST_F(WorldFileLoaderTest, LoadsPreparesAndRunsTheCompanionScript) {
  folder.MakeFile("Levels/one.zyx", TwoObjects());
  processor.RunText(u"LoadSystemFile(Levels/one.zyx)");
  EXPECT_TRUE(log.Contains(u"LoadSystemFile loaded::Levels/one.zyx"));
  ASSERT_EQ(world.Count(), 2u);
  const ZyWorldObject* floor = world.FindByName(u"floor");
  ASSERT_TRUE(floor && floor->mesh);
  EXPECT_TRUE(floor->mesh->prepared);
  // The companion path is the world file's own path with .zyx swapped for .scp, keeping its
  // folder.
  EXPECT_EQ(scriptsAsked, (std::vector<std::u16string>{u"Levels/one.scp"}));
  EXPECT_TRUE(log.Contains(u"companion ran"));
}

TEST_F(WorldFileLoaderTest, AFileThatDoesNotLoadLeavesTheWorld) {
  folder.MakeFile("one.zyx", TwoObjects());
  processor.RunText(u"LoadSystemFile(one.zyx)");
  const std::string whole = TwoObjects();
  folder.MakeFile("cut.zyx", whole.substr(0, whole.size() - 3));
  // The cut file lacks its last 3 bytes; neither it nor the missing file replaces the world loaded
  // just before, and neither asks for a companion script.
  processor.RunText(u"LoadSystemFile(cut.zyx) LoadSystemFile(missing.zyx)");
  EXPECT_TRUE(log.Contains(u"LoadSystemFile Failed to load::cut.zyx"));
  EXPECT_TRUE(log.Contains(u"LoadSystemFile Failed to load::missing.zyx"));
  EXPECT_EQ(world.Count(), 2u);
  EXPECT_EQ(scriptsAsked.size(), 1u);
}

TEST_F(WorldFileLoaderTest, NamesOutsideTheAssetPathAreRefused) {
  // Both a parent step and an absolute path are refused before any read, so no companion script is
  // sought.
  processor.RunText(u"LoadSystemFile(../one.zyx) LoadSystemFile(/tmp/one.zyx)");
  EXPECT_TRUE(log.Contains(u"LoadSystemFile refused a name outside the asset path:../one.zyx"));
  EXPECT_TRUE(log.Contains(u"LoadSystemFile refused a name outside the asset path:/tmp/one.zyx"));
  EXPECT_TRUE(scriptsAsked.empty());
}

// The world is read on the worker and goes in place on the main thread; a
// damaged file gives nothing to put in place.
TEST_F(WorldFileLoaderTest, TheLoadBatchKindReadsOnTheWorkerAndReplacesOnTheMainThread) {
  folder.MakeFile("one.zyx", TwoObjects());
  const std::string whole = TwoObjects();
  folder.MakeFile("cut.zyx", whole.substr(0, whole.size() / 2));
  const auto kind = assets.Kinds().Find(u"zyx");
  ASSERT_TRUE(kind && kind->load && kind->integrate);
  std::atomic<bool> cancel{false};

  ZyFileIO cut;
  ASSERT_TRUE(cut.Open(nullptr, true, folder.Engine("cut.zyx"), ZyFileIO::kRead));
  // Half the file makes load return nothing, and the log names the path carried in the request.
  EXPECT_FALSE(kind->load({u"Assets/cut.zyx", &cut, cancel}));
  EXPECT_TRUE(log.Contains(u"Threaded Loader cannot read world file:Assets/cut.zyx"));

  ZyFileIO file;
  ASSERT_TRUE(file.Open(nullptr, true, folder.Engine("one.zyx"), ZyFileIO::kRead));
  LoadedAsset asset{u"one.zyx", u"zyx", nullptr};
  std::thread([&] { asset.object = kind->load({folder.Engine("one.zyx"), &file, cancel}); }).join();
  ASSERT_TRUE(asset.object);
  // The load on the worker left the world untouched; the objects arrive only with integrate, which
  // here runs on the test's thread.
  EXPECT_EQ(world.Count(), 0u);
  kind->integrate(asset);
  ASSERT_EQ(world.Count(), 2u);
  // Integrate also prepared the floor mesh, as LoadSystemFile does.
  EXPECT_TRUE(world.FindByName(u"Floor")->mesh->prepared);
}

}  // namespace
}  // namespace zy
