// The camera's field of view on its way to the projection: set by command,
// published by the physics step's camera update, taken by the main tick
// into the state manager, where the level-of-detail factors follow it.
#include <gtest/gtest.h>

#include <memory>

#include "base/rotation.hpp"
#include "platform/engine_folders.hpp"
#include "render/gl/camera_view_apply.hpp"
#include "render/gl/render_commands.hpp"
#include "render/gl/render_device.hpp"
#include "render/gl/state_manager.hpp"
#include "support/camera_fixture.hpp"

namespace zy {
namespace {

class CameraProjectionTest : public CameraFixture {
 protected:
  CameraProjectionTest() {
    state.SetScreenSize(640, 480);
    RegisterRenderCommands(commands, state, folders);
  }
  // One physics step, then the tick's hand-over.
  void StepAndHandOver() { ApplyCameraView(state, StepAndTake()); }

  EngineFolders folders;
  ZyStateManager state{RenderDevice::Headless()};
};

struct ProjectionCase {
  const char16_t* fov;
  float m0, m5;
};

TEST_F(CameraProjectionTest, SetFovReachesTheProjectionThroughTheHandOver) {
  Run(u"BindCameraToEntity(e)");
  const ProjectionCase cases[] = {{u"45", 1.810660f, 2.414214f}, {u"60", 1.299038f, 1.732051f}};
  for (const ProjectionCase& c : cases) {
    Run(u"SetFov(e," + std::u16string(c.fov) + u")");
    StepAndHandOver();
    const std::optional<Matrix16> m = state.Projection().Perspective();
    ASSERT_TRUE(m);
    EXPECT_NEAR((*m)[0], c.m0, 1e-5f);
    EXPECT_NEAR((*m)[5], c.m5, 1e-5f);
    EXPECT_NEAR((*m)[10], -1.0001f, 1e-5f);
    EXPECT_NEAR((*m)[14], -1.0001f, 1e-5f);
    EXPECT_EQ((*m)[11], -1.0f);
  }
}

TEST_F(CameraProjectionTest, TheLevelOfDetailFactorsFollowTheCamerasFieldOfView) {
  Run(u"SetFovLodBasis(60) SetFov(e,30) BindCameraToEntity(e)");
  StepAndHandOver();
  EXPECT_NEAR(state.Projection().Lod().Factors().distance, 0.5f, 1e-5f);
  EXPECT_NEAR(state.Projection().Lod().Factors().region, 4.0f, 1e-4f);
}

TEST_F(CameraProjectionTest, AHandOverWithoutAFieldOfViewKeepsTheProjections) {
  Run(u"SetFov(e,30) BindCameraToEntity(e)");
  StepAndHandOver();
  Camera()->locked = true;
  Run(u"SetFov(e,90)");
  StepAndHandOver();
  EXPECT_NEAR(state.Projection().FieldOfView(), DegreesToRadians(30.0f), 1e-6f);
  Run(u"SetEntityPosition(e,1,2,3)");
  StepAndHandOver();
  EXPECT_EQ(MatrixPosition(state.CameraTransform()).y, 2.0f) << "the transform still comes";
}

}  // namespace
}  // namespace zy
