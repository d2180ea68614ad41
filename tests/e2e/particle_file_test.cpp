// Particle system files end to end: LoadSystemFile reads a ".psy" from the
// Assets folder and refuses a cut one by name. Drawing particles needs the
// PARTICLE modifiers, which scripts cannot attach yet.
#include <gtest/gtest.h>

#include <string>

#include "e2e/client_test.hpp"
#include "scene/particle_bytes.hpp"

namespace zy::e2e {
namespace {

class ParticleFileTest : public ClientTest {};

TEST_F(ParticleFileTest, LoadSystemFileLoadsAPsyAndRefusesACutOne) {
  testing::PsySystemFixture smoke;
  testing::PsySystemFixture sparks;
  sparks.name = u"Sparks";
  sparks.version = 2;
  const std::string file = testing::PsyFile({smoke, sparks}).Str();
  ClientRunOptions options;
  options.files["Assets/fx.psy"] = file;
  options.files["Assets/cut.psy"] = file.substr(0, file.size() - 5);
  const auto& run =
      Run("LoadSystemFile(fx.psy)\n"
          "LoadSystemFile(cut.psy)\n"
          "QuitApp()\n",
          options);
  EXPECT_TRUE(run.HasLine("LoadSystemFile loaded::fx.psy")) << run.log;
  EXPECT_TRUE(run.HasLine("LoadSystemFile Failed to load::cut.psy")) << run.log;
}

}  // namespace
}  // namespace zy::e2e
