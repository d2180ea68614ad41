// Whole frames on a recording GL: the default frame and its single swap,
// custom pipelines (no swap without the event, a missing target falls back
// to the default frame), the scene render filter, the world gate and what
// the passes draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/rotation.hpp"
#include "render/frame/scene.hpp"
#include "render/gl/state_manager.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::At;
using testing::OneTriangleMesh;

class SceneFrameTest : public ::testing::Test {
 protected:
  SceneFrameTest() { f.scene->SetEntitySource(&entities); }
  // Transparent passes turn depth writes off once per drawn 3D scene.
  size_t ScenesDrawn() const {
    size_t count = 0;
    for (const GlCall& call : f.gl->Named("DepthMask")) count += call.args[0] == 0;
    return count;
  }
  size_t Draws() const { return f.gl->Count("PushMatrix"); }

  testing::SceneFixture f;
  testing::FakeEntities entities;
};

TEST_F(SceneFrameTest, DefaultFrameEndsWithExactlyOneSwap) {
  for (int i = 1; i <= 3; ++i) {
    f.Frame();
    EXPECT_EQ(f.Swaps(), i);
  }
  EXPECT_EQ(f.gl->Count("Finish"), 3u);
  EXPECT_EQ(ScenesDrawn(), 3u);
  EXPECT_EQ(f.scene->FrameNumber(), 4u);
}

TEST_F(SceneFrameTest, ClearDepthOnlyKeepsTheColourBuffer) {
  f.Run(u"ClearDepthOnly(1)");
  f.Frame();
  EXPECT_EQ(f.gl->Named("Clear").at(0).args[0], double(GL_DEPTH_BUFFER_BIT));
}

TEST_F(SceneFrameTest, CustomFrameWithoutSwapBuffersShowsNothing) {
  f.Run(u"AddRenderPipelineEvent(Clear) AddRenderPipelineEvent(DrawScene)");
  f.Frame();
  f.Frame();
  EXPECT_EQ(f.Swaps(), 0);
  EXPECT_EQ(f.gl->Count("Finish"), 0u);
  EXPECT_EQ(ScenesDrawn(), 2u);
  f.Run(u"AddRenderPipelineEvent(SwapBuffers)");
  f.Frame();
  EXPECT_EQ(f.Swaps(), 1);
  f.Run(u"ClearCustomRenderPipeline()");
  f.Frame();
  EXPECT_EQ(f.Swaps(), 2);
}

TEST_F(SceneFrameTest, MissingRenderTargetMakesTheNextFrameDefault) {
  f.Run(u"AddRenderPipelineEvent(SetRenderTarget,nowhere) AddRenderPipelineEvent(SwapBuffers)");
  f.Frame();
  EXPECT_EQ(f.Swaps(), 0);  // the frame stopped at the event
  EXPECT_TRUE(f.scene->Pipeline().Empty());
  EXPECT_TRUE(
      f.log.Contains(u"SetRenderTarget cannot find render target, pipeline cleared:nowhere"));
  EXPECT_FALSE(f.gateHeldAfterFrame);
  f.Frame();
  EXPECT_EQ(f.Swaps(), 1);
}

TEST_F(SceneFrameTest, SceneRenderFilterDrawsTheSceneInExactlyEightMoreFrames) {
  f.Frame();
  f.Run(u"EnableSceneRenderFilter(1)");
  f.gl->calls.clear();
  for (int i = 0; i < 12; ++i) f.Frame();
  EXPECT_EQ(ScenesDrawn(), 8u);
  EXPECT_EQ(f.Swaps(), 13);              // the frames themselves go on
  f.Run(u"EnableSceneRenderFilter(1)");  // restarts the count
  f.gl->calls.clear();
  for (int i = 0; i < 10; ++i) f.Frame();
  EXPECT_EQ(ScenesDrawn(), 8u);
  f.Run(u"EnableSceneRenderFilter(0)");
  f.gl->calls.clear();
  f.Frame();
  EXPECT_EQ(ScenesDrawn(), 1u);
}

TEST_F(SceneFrameTest, SourcesQueueUnderTheGateWhichIsFreeBeforeDrawing) {
  bool held_while_queueing = false;
  bool drawn_before_queueing = true;
  WorldGate::Phase phase = WorldGate::Phase::kOpen;
  auto mesh = OneTriangleMesh();
  entities.onQueue = [&](SceneQueue& queue) {
    held_while_queueing = f.GateHeldHere();
    phase = f.gate.CurrentPhase();
    drawn_before_queueing = f.gl->Count("PushMatrix") > 0 || f.gl->Count("Clear") > 0;
    queue.QueueMesh(*mesh, At(0, 0, -10));
  };
  f.Frame();
  EXPECT_TRUE(held_while_queueing);
  EXPECT_EQ(phase, WorldGate::Phase::kView);
  EXPECT_FALSE(drawn_before_queueing);
  EXPECT_FALSE(f.gateHeldAfterFrame);
  EXPECT_EQ(Draws(), 1u);
  EXPECT_EQ(mesh->lastDrawnFrame, 1u);
  // Not asked to draw the world: the sources are not asked either.
  f.Frame(false);
  EXPECT_EQ(entities.calls, 1);
  EXPECT_FALSE(f.gateHeldAfterFrame);
  // A custom frame's view takes the gate itself, outside any tick, and
  // ends without it.
  f.Run(u"AddRenderPipelineEvent(Clear) AddRenderPipelineEvent(DrawScene)");
  held_while_queueing = false;
  phase = WorldGate::Phase::kOpen;
  f.Frame();
  EXPECT_EQ(entities.calls, 2);
  EXPECT_TRUE(held_while_queueing);
  EXPECT_EQ(phase, WorldGate::Phase::kView);
  EXPECT_FALSE(f.gateHeldAfterFrame);
}

// The level-of-detail factors of the field of view reach the views the
// sources queue for, in the default frame and in a custom one.
TEST_F(SceneFrameTest, ViewsCarryTheLevelOfDetailFactors) {
  ProjectionState& projection = f.state->Projection();
  ASSERT_TRUE(projection.SetFieldOfView(DegreesToRadians(30)));
  ASSERT_TRUE(projection.SetLodBasis(DegreesToRadians(60)));
  f.Frame();
  EXPECT_FLOAT_EQ(entities.lastView.lodDistanceFactor, 0.5f);
  EXPECT_FLOAT_EQ(entities.lastView.regionFactor, 4.0f);
  ASSERT_TRUE(projection.SetFieldOfView(DegreesToRadians(120)));
  f.Run(u"AddRenderPipelineEvent(DrawScene)");
  f.Frame();
  EXPECT_FLOAT_EQ(entities.lastView.lodDistanceFactor, 2.0f);
  EXPECT_FLOAT_EQ(entities.lastView.regionFactor, 0.25f);
}

// The same mesh at the same place, queued twice, is drawn once; instances
// elsewhere are drawn too.
TEST_F(SceneFrameTest, OneMeshInstancesDrawButDuplicatesDoNot) {
  auto mesh = OneTriangleMesh();
  entities.onQueue = [&](SceneQueue& queue) {
    queue.QueueMesh(*mesh, At(0, 0, -10));
    queue.QueueMesh(*mesh, At(0, 0, -10));
    queue.QueueMesh(*mesh, At(5, 0, -10));
  };
  f.Frame();
  EXPECT_EQ(Draws(), 2u);
}

TEST_F(SceneFrameTest, TransparentItemsDrawFarToNearWithDepthWritesOff) {
  auto mesh = OneTriangleMesh();
  mesh->material->color.blendMode = kBlendModeAlpha;
  mesh->material->MarkChanged();
  mesh->material->UpdateEffectiveColor(0);
  entities.onQueue = [&](SceneQueue& queue) {
    for (float z : {-10.0f, -300.0f, -40.0f, -10005.0f}) queue.QueueMesh(*mesh, At(0, 0, z));
  };
  f.Frame();
  std::vector<double> order;
  bool depth_writes = true;
  for (const GlCall& call : f.gl->calls) {
    if (call.name == "DepthMask") depth_writes = call.args[0] != 0;
    if (call.name == "MultMatrixf") {
      EXPECT_FALSE(depth_writes);
      order.push_back(call.args.at(14));
    }
  }
  EXPECT_EQ(order, (std::vector<double>{-300, -40, -10}));  // 10005 away: not drawn
}

TEST_F(SceneFrameTest, LightCommitWithoutLightsSwitchesEverySlotOff) {
  f.Frame();
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(std::count(f.gl->calls.begin(), f.gl->calls.end(),
                         GlCall{"Disable", {double(GL_LIGHT0 + slot)}}),
              1);
  }
}

TEST_F(SceneFrameTest, LightsOfKindZeroCommitFirstUpToTheMaximum) {
  f.state->Lighting().SetMaxLights(2);
  entities.onQueue = [&](SceneQueue& queue) {
    LightParams a, b, c;
    a.position = {1, 0, 0, 1};
    b.position = {2, 0, 0, 1};
    c.position = {3, 0, 0, 1};
    queue.Lights().Add(a, 1);
    queue.Lights().Add(b, 0);
    queue.Lights().Add(c, 1);
  };
  f.Frame();
  const auto positions = f.gl->Named("Lightfv");
  std::vector<std::pair<double, double>> committed;  // light, x
  for (const GlCall& call : positions) {
    if (call.args[1] == GL_POSITION) committed.push_back({call.args[0], call.args[2]});
  }
  EXPECT_EQ(committed, (std::vector<std::pair<double, double>>{{GL_LIGHT0, 2}, {GL_LIGHT1, 1}}));
}

TEST_F(SceneFrameTest, DestructorLogsItsSteps) {
  f.log.Clear();
  f.scene.reset();
  const std::vector<std::u16string> expected = {
      u"deleting m_menuSystem", u"deleting render targets", u"deleting screen Quads",
      u"deleting custom render pipline events"};
  EXPECT_EQ(f.log.Lines(), expected);
}

}  // namespace
}  // namespace zy
