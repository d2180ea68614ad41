// Visual files end to end: LoadSystemFile reads a .dvb from the Assets
// folder and from a ZIP file bin, refuses a damaged one, and LoadAsychronous
// brings one in through the load batch. WeldVisualNormals finds a loaded
// visual by name, which is how a script can tell it is there.
#include <gtest/gtest.h>

#include <string>

#include "assets/zip_writer.hpp"
#include "e2e/client_test.hpp"
#include "scene/mesh_bytes.hpp"

namespace zy::e2e {
namespace {

constexpr const char* kMissingPrefix =
    "ProcessPendingCommands- WeldVisualNormals cannot find visual::";

std::string ShipsFile() { return testing::TriangleVisualFile({u"Ship", u"Boat"}).Str(); }

std::string BrokenFile() {
  testing::MeshFixture bad = testing::TriangleMesh();
  bad.indices = {0, 1, 3};
  return testing::VisualListRecord({testing::MeshVisualRecord(
                                        u"Broken", testing::MeshNodeRecord(
                                                       u"Body", testing::MeshRecordV4(bad)))})
      .Str();
}

class VisualFileTest : public ClientTest {};

TEST_F(VisualFileTest, LoadSystemFileLoadsFromAssetsAndRefusesADamagedFile) {
  ClientRunOptions options;
  options.files["Assets/ships.dvb"] = ShipsFile();
  options.files["Assets/broken.dvb"] = BrokenFile();
  const auto& run = Run(
      "LoadSystemFile(ships.dvb)\n"
      "LoadSystemFile(broken.dvb,1)\n"
      "WeldVisualNormals(Boat)\n"
      "WeldVisualNormals(Broken)\n"
      "QuitApp()\n",
      options);
  EXPECT_TRUE(run.HasLine("LoadSystemFile loaded::ships.dvb")) << run.log;
  EXPECT_TRUE(run.HasLine("CZyMesh read refused a mesh, index beyond the vertex count:3"));
  EXPECT_TRUE(run.HasLine("LoadSystemFile Failed to load::broken.dvb"));
  EXPECT_FALSE(run.HasLine(std::string(kMissingPrefix) + "Boat")) << "the failed load kept it";
  EXPECT_TRUE(run.HasLine(std::string(kMissingPrefix) + "Broken"));
}

TEST_F(VisualFileTest, LoadSystemFileReadsFromAFileBin) {
  ClientRunOptions options;
  options.files["models.zip"] = testing::MakeZip({{"assets/ships.dvb", ShipsFile()}});
  const auto& run = Run(
      "FileToBin(models.zip)\n"
      "LoadSystemFile(Ships.dvb)\n"
      "WeldVisualNormals(Ship)\n"
      "QuitApp()\n",
      options);
  EXPECT_TRUE(run.HasLine("LoadSystemFile loaded::Ships.dvb")) << run.log;
  EXPECT_FALSE(run.HasLine(std::string(kMissingPrefix) + "Ship"));
}

TEST_F(VisualFileTest, LoadAsychronousAddsTheVisualsBeforeTheCompletionScript) {
  ClientRunOptions options;
  options.files["Assets/ships.dvb"] = ShipsFile();
  const auto& run = Run(
      "LoadAsychronous(,WeldVisualNormals(Ship) Log(batch done) QuitApp(),ships.dvb)\n", options);
  ASSERT_TRUE(run.HasLine("batch done")) << run.log;
  EXPECT_FALSE(run.HasLine(std::string(kMissingPrefix) + "Ship")) << run.log;
}

}  // namespace
}  // namespace zy::e2e
