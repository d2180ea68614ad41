// Visual files reach the visual database through LoadSystemFile (loose or
// from a file bin, optionally replacing everything) and through the load
// batch's "dvb" kind; a file that does not load changes nothing. The mesh
// commands are wired with them.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "assets/asset_system.hpp"
#include "assets/file_loader.hpp"
#include "assets/zip_writer.hpp"
#include "mesh_gl_fixture.hpp"
#include "platform/clock.hpp"
#include "platform/scratch_folder.hpp"
#include "render/mesh/mesh_setup.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world/world_data.hpp"
#include "script/command_processor.hpp"
#include "texture_test_images.hpp"

namespace zy {
namespace {

using testing::RecordBytes;

// Tests loading .dvb visual files into ZyVisualDB in two ways: the LoadSystemFile script command
// run through ZyCommandProcessor::RunText, and the "dvb" asset kind. That kind's load reads on a
// worker thread, and its integrate adds to the database on the calling thread. The fixture writes
// files into a scratch folder used as the asset path, wires the commands and the kind with
// ConnectMeshes, and seeds one visual, Old, so each test can tell whether a load added to,
// replaced or left the database. BadMeshFile builds a one-mesh file with an index of 5, beyond the
// vertex count, which the mesh reader refuses.
RecordBytes BadMeshFile() {
  testing::MeshFixture bad = testing::TriangleMesh();
  bad.indices = {0, 5, 1};
  return testing::VisualListRecord({testing::MeshVisualRecord(
      u"Broken", testing::MeshNodeRecord(u"Body", testing::MeshRecordV4(bad)))});
}

class VisualFileLoaderTest : public ::testing::Test {
 protected:
  // The trailing slash lets file names be appended to the folder; ConnectMeshes wires the commands
  // and the dvb kind that every test here uses.
  VisualFileLoaderTest() {
    assets.SetAssetPath(folder.Engine() + u"/");
    ConnectMeshes({processor, assets, *fake.state, *fake.textures, visuals, world, clock});
    visuals.AddVisual(std::make_unique<ZyVisual>(u"Old"));
    // Cleared last so log checks, including the empty-log check of the world commands, see only
    // what the test itself caused.
    log.Clear();  // the device's probe lines
  }
  void Write(const std::string& name, const RecordBytes& bytes) {
    folder.MakeFile(name, bytes.Str());
  }
  // Returns the first node's mesh, or null when the visual or that node is absent; lookups ignore
  // case, since "boat" finds Boat.
  CZyMesh* MeshOf(std::u16string_view visual) {
    const ZyVisual* found = visuals.FindByName(visual);
    return found && found->NodeAt(0) ? found->NodeAt(0)->Mesh().get() : nullptr;
  }

  testing::RenderLog log;
  testing::ScratchFolder folder;
  testing::MeshGl fake;
  AssetSystem assets{u""};
  ZyVisualDB visuals;
  ZyWorldData world;
  // The fixed time of 500 is what LastLoadMs reports after a load.
  FakeClock clock{500};
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
};

TEST_F(VisualFileLoaderTest, LoadsAndPreparesTheVisualsOfAFile) {
  Write("ships.dvb", testing::TriangleVisualFile({u"Ship", u"Boat"}));
  processor.RunText(u"LoadSystemFile(ships.dvb)");
  EXPECT_TRUE(log.Contains(u"LoadSystemFile loaded::ships.dvb"));
  // Three visuals: Old plus Ship and Boat, because without a second argument the file's visuals
  // are added to those already there.
  EXPECT_EQ(visuals.Count(), 3u);
  EXPECT_EQ(visuals.LastLoadMs(), 500u);
  CZyMesh* mesh = MeshOf(u"boat");
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->prepared);
  EXPECT_NE(mesh->vertexBuffer, 0u);
}

TEST_F(VisualFileLoaderTest, ASecondArgumentOf1LeavesOnlyTheFilesVisuals) {
  Write("ships.dvb", testing::TriangleVisualFile({u"Ship"}));
  processor.RunText(u"LoadSystemFile(ships.dvb,1)");
  EXPECT_EQ(visuals.Count(), 1u);
  EXPECT_FALSE(visuals.FindByName(u"Old"));
  EXPECT_TRUE(visuals.FindByName(u"Ship"));
}

TEST_F(VisualFileLoaderTest, AFileThatDoesNotLoadChangesNothing) {
  Write("bad.dvb", BadMeshFile());
  Write("short.dvb", RecordBytes().I32(1).I32(2));
  // Each file fails differently (an index past the vertex count, a file of only two integers, no
  // file at all), yet all three ask to replace; Old survives, so the database is replaced only
  // after a file has loaded.
  for (const char16_t* text : {u"LoadSystemFile(bad.dvb,1)", u"LoadSystemFile(short.dvb,1)",
                               u"LoadSystemFile(missing.dvb,1)"}) {
    processor.RunText(text);
  }
  EXPECT_TRUE(log.Contains(u"CZyMesh read refused a mesh, index beyond the vertex count:5"));
  EXPECT_TRUE(log.Contains(u"LoadSystemFile Failed to load::bad.dvb"));
  EXPECT_TRUE(log.Contains(u"LoadSystemFile Failed to load::short.dvb"));
  EXPECT_TRUE(log.Contains(u"LoadSystemFile Failed to load::missing.dvb"));
  EXPECT_EQ(visuals.Count(), 1u);
  EXPECT_TRUE(visuals.FindByName(u"Old"));
}

TEST_F(VisualFileLoaderTest, AFileBinIsSearchedFirst) {
  // The name differs from the zip entry in case and in separator yet is found in the bin, and the
  // log keeps the name as written.
  assets.SetAssetPath(u"Assets\\");
  const std::string bytes = testing::TriangleVisualFile({u"Packed"}).Str();
  assets.EnableFileBin().AddFromMemory(
      u"pack.zip", testing::Bytes(testing::MakeZip({{"assets/ships.dvb", bytes}})));
  processor.RunText(u"LoadSystemFile(Ships.dvb)");
  EXPECT_TRUE(log.Contains(u"LoadSystemFile loaded::Ships.dvb"));
  EXPECT_TRUE(visuals.FindByName(u"Packed"));
}

TEST_F(VisualFileLoaderTest, OtherKindsAreNotLoadedYet) {
  processor.RunText(u"LoadSystemFile(fire.psy)");
  EXPECT_TRUE(log.Contains(u"LoadSystemFile cannot load this kind of file yet:fire.psy"));
}

TEST_F(VisualFileLoaderTest, TheLoadBatchKindReadsOnTheWorkerAndAddsOnTheMainThread) {
  folder.MakeFile("rock.png", testing::PngBytes(testing::SolidImage(4, 4, {1, 2, 3, 255})));
  fake.textures->Source().SetTexturePath(folder.Engine() + u"/");
  testing::MeshFixture m = testing::TriangleMesh();
  m.material = testing::MaterialRecord(testing::SixteenSlots({{8448, 0, u"rock.png"}}));
  Write("rock.dvb", testing::VisualListRecord({testing::MeshVisualRecord(
                        u"Rock", testing::MeshNodeRecord(u"Body", testing::MeshRecordV4(m)))}));
  const auto kind = assets.Kinds().Find(u"dvb");
  ASSERT_TRUE(kind && kind->load && kind->integrate);

  std::atomic<bool> cancel{false};
  ZyFileIO file;
  // The test opens the file itself and passes it in the load request along with the cancel flag.
  ASSERT_TRUE(file.Open(nullptr, true, folder.Engine("rock.dvb"), ZyFileIO::kRead));
  LoadedAsset asset{u"rock.dvb", u"dvb", nullptr};
  std::thread([&] {
    asset.object = kind->load({folder.Engine("rock.dvb"), &file, cancel});
  }).join();
  ASSERT_TRUE(asset.object);
  // The texture named by the material was decoded during load but is created only when
  // InitializeOne runs; the visual is not added until integrate.
  EXPECT_EQ(fake.textures->PendingCount(), 1) << "decoded on the worker, created by a tick";
  EXPECT_FALSE(visuals.FindByName(u"Rock"));

  fake.textures->InitializeOne();
  kind->integrate(asset);
  CZyMesh* mesh = MeshOf(u"Rock");
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->prepared);
  EXPECT_NE(mesh->material->slots[0].glTexture, 0u);
}

TEST_F(VisualFileLoaderTest, TheLoadBatchKindRefusesABadFile) {
  Write("bad.dvb", BadMeshFile());
  std::atomic<bool> cancel{false};
  ZyFileIO file;
  ASSERT_TRUE(file.Open(nullptr, true, folder.Engine("bad.dvb"), ZyFileIO::kRead));
  // Load returns nothing for a bad file and logs the path carried in the request, not the file's
  // real location.
  EXPECT_FALSE(assets.Kinds().Find(u"dvb")->load({u"Assets/bad.dvb", &file, cancel}));
  EXPECT_TRUE(log.Contains(u"Threaded Loader cannot read visual file:Assets/bad.dvb"));
}

// Both loaders open the file themselves (streamed); a file shorter than its
// counts claim is refused by each with its own line and adds nothing.
TEST_F(VisualFileLoaderTest, AShortFileIsRefusedByBothLoaders) {
  const std::string ships = testing::TriangleVisualFile({u"Ship", u"Boat"}).Str();
  Write("empty.dvb", RecordBytes());
  folder.MakeFile("cut.dvb", ships.substr(0, ships.size() - 10));
  std::atomic<bool> cancel{false};
  // LoadOneFile opens files itself from this base path, so its refusal names the joined path.
  const LoadSources sources{folder.Engine() + u"/", [] { return nullptr; }, &assets.Kinds()};
  for (const std::u16string name : {u"empty.dvb", u"cut.dvb"}) {
    processor.RunText(u"LoadSystemFile(" + name + u",1)");
    EXPECT_TRUE(log.Contains(u"LoadSystemFile Failed to load::" + name));
    // Both loaders refuse the empty file and the file cut 10 bytes short, each with its own log
    // line.
    EXPECT_FALSE(LoadOneFile(sources, name, cancel));
    EXPECT_TRUE(
        log.Contains(u"Threaded Loader cannot read visual file:" + folder.Engine() + u"/" + name));
  }
  EXPECT_EQ(visuals.Count(), 1u);
  EXPECT_TRUE(visuals.FindByName(u"Old"));
}

TEST_F(VisualFileLoaderTest, TheLoadBatchReadsAStreamedFileWhole) {
  Write("ships.dvb", testing::TriangleVisualFile({u"Ship", u"Boat"}));
  std::atomic<bool> cancel{false};
  const LoadSources sources{folder.Engine() + u"/", [] { return nullptr; }, &assets.Kinds()};
  LoadedAsset asset{u"ships.dvb", u"dvb", LoadOneFile(sources, u"ships.dvb", cancel)};
  ASSERT_TRUE(asset.object);
  assets.Kinds().Find(u"dvb")->integrate(asset);
  EXPECT_EQ(visuals.Count(), 3u);
  CZyMesh* mesh = MeshOf(u"Boat");
  ASSERT_TRUE(mesh);
  // The full vertex array shows that the streamed read reached the end of the file.
  EXPECT_EQ(mesh->vertices.size(), 30u);
  EXPECT_TRUE(mesh->prepared);
}

// The converter truncates the file it writes: a file cut short between the
// loader opening it and reading it gives short reads, not a crash, and the
// load gives nothing.
TEST_F(VisualFileLoaderTest, TheLoadBatchKindRefusesAFileCutShortAfterOpening) {
  Write("ships.dvb", testing::TriangleVisualFile({u"Ship", u"Boat"}));
  std::atomic<bool> cancel{false};
  ZyFileIO file;
  ASSERT_TRUE(file.OpenStreamed(nullptr, folder.Engine("ships.dvb")));
  // The file is cut to 500 bytes after it was opened, so the reads run short.
  std::filesystem::resize_file(folder.Host("ships.dvb"), 500);
  EXPECT_FALSE(assets.Kinds().Find(u"dvb")->load({u"Assets/ships.dvb", &file, cancel}));
  // ZyFileIO records the short read itself before the loader refuses the file.
  EXPECT_TRUE(log.Contains(u"ZyFileIO file was cut short while it was read:" +
                           folder.Engine("ships.dvb")));
  EXPECT_TRUE(log.Contains(u"Threaded Loader cannot read visual file:Assets/ships.dvb"));
  EXPECT_EQ(visuals.Count(), 1u);
}

TEST_F(VisualFileLoaderTest, WeldVisualNormalsNamesAMissingVisual) {
  Write("ships.dvb", testing::TriangleVisualFile({u"Ship"}));
  // Commands in one text run in order, after the load; "ship" is found ignoring case, and only
  // Nope is reported.
  processor.RunText(u"LoadSystemFile(ships.dvb) WeldVisualNormals(ship) WeldVisualNormals(Nope)");
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands- WeldVisualNormals cannot find visual::Nope"));
  EXPECT_FALSE(
      log.AnyStartsWith(u"ProcessPendingCommands- WeldVisualNormals cannot find visual::ship"));
}

// The world has no objects yet: the world commands walk nothing and say nothing.
TEST_F(VisualFileLoaderTest, WorldMeshCommandsRunOnAnEmptyWorld) {
  processor.RunText(
      u"RemoveBiNormalsTangents() RemoveColorComponent(a.jpg) MergeVBuffersByTexture(a.jpg)");
  EXPECT_TRUE(log.Lines().empty());
  // No GenBuffers call shows that the commands created no buffers on an empty world.
  EXPECT_EQ(fake.gl->Count("GenBuffers"), 0u);
}

}  // namespace
}  // namespace zy
