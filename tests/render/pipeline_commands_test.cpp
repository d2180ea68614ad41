// The pipeline, screen quad and scene commands as script text: argument
// counts, keywords, refusals, and what a drawn screen quad sets.
#include <gtest/gtest.h>

#include "platform/text.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

class PipelineCommandsTest : public ::testing::Test {
 protected:
  const std::vector<PipelineEvent>& Events() { return f.scene->Pipeline().Events(); }
  testing::SceneFixture f;
};

// Each count from 1 to 9 takes that many leading entries of args, so count 3 runs
// CreateScreenQuad(q,a.png,b.png): the quad name, then texture names, each texture after the first
// followed by its mode.
TEST_F(PipelineCommandsTest, CreateScreenQuadTakesTwoFourSixOrEightArguments) {
  const std::u16string args[] = {u"q",        u"a.png", u"b.png",    u"ADD",  u"c.png",
                                 u"MODULATE", u"d.png", u"SUBTRACT", u"e.png"};
  for (int count = 1; count <= 9; ++count) {
    std::u16string text = u"CreateScreenQuad(";
    for (int i = 0; i < count; ++i) text += (i ? u"," : u"") + args[i];
    // Clearing the log before each run stops a message from an earlier count from satisfying a
    // later check.
    f.log.Clear();
    f.Run(text + u")");
    const std::u16string message =
        u"ProcessPendingCommands-CMD_CreateScreenQuad incorrect parameter count: " +
        FormatInt(count);
    // Odd counts must log the message and even counts must not.
    EXPECT_EQ(f.log.Contains(message), count % 2 == 1) << count;
  }
  // Every accepted run reuses the name q. Count 9 is refused, so the quad left is from count 8:
  // a.png with no mode, b.png ADD, c.png MODULATE, d.png SUBTRACT.
  ScreenQuad* quad = f.scene->Quads().Find(u"q");
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(f.scene->Quads().Count(), 1u);  // each creation replaced the last
  const auto& slots = quad->Mesh().material->slots;
  // The first texture is given no mode argument, so its slot ends up with MODULATE.
  EXPECT_EQ(slots[0].envMode, GL_MODULATE);
  EXPECT_EQ(slots[1].envMode, GL_ADD);
  EXPECT_EQ(slots[3].textureName, u"d.png");
  EXPECT_EQ(slots[3].envMode, GL_SUBTRACT);
}

// The command is tried with no argument, with an unknown event name and with a SetViewPort scale
// of 0 or none at all. Only events that pass these checks join the pipeline.
TEST_F(PipelineCommandsTest, AddRenderPipelineEventChecksItsArguments) {
  f.Run(u"AddRenderPipelineEvent()");
  EXPECT_TRUE(f.log.Contains(u"AddRenderPipelineEvent unknown event:"));
  f.Run(u"AddRenderPipelineEvent(DrawEverything)");
  EXPECT_TRUE(f.log.Contains(u"AddRenderPipelineEvent unknown event:DrawEverything"));
  f.Run(u"AddRenderPipelineEvent(SetViewPort,0) AddRenderPipelineEvent(SetViewPort)");
  EXPECT_TRUE(f.log.Contains(u"AddRenderPipelineEvent SetViewPort scale out of range:0"));
  // Neither refused SetViewPort left an event behind.
  EXPECT_TRUE(Events().empty());
  f.Run(u"AddRenderPipelineEvent(SetViewPort,0.5) AddRenderPipelineEvent(SetShader,a,b,c)");
  ASSERT_EQ(Events().size(), 2u);
  // SetShader keeps its first argument in argument and the rest, in order, in further.
  EXPECT_EQ(Events()[1].kind, PipelineEventKind::kSetShader);
  EXPECT_EQ(Events()[1].argument, u"a");
  EXPECT_EQ(Events()[1].further, (std::vector<std::u16string>{u"b", u"c"}));
  // This builds "first" followed by 55 more arguments, s0 to s54. The log reports that 50 were
  // kept, and further holds kMaxFurtherArguments entries.
  std::u16string many = u"AddRenderPipelineEvent(SetShader,first";
  for (int i = 0; i < 55; ++i) many += u",s" + FormatInt(i);
  f.Run(many + u")");
  EXPECT_TRUE(f.log.Contains(u"AddRenderPipelineEvent too many arguments, kept 50"));
  EXPECT_EQ(Events().back().further.size(), kMaxFurtherArguments);
  // ClearCustomRenderPipeline removes every event added so far.
  f.Run(u"ClearCustomRenderPipeline()");
  EXPECT_TRUE(Events().empty());
}

TEST_F(PipelineCommandsTest, ModScreenQuadTextureNeedsAQuadAndALayer) {
  // Naming a quad that was never created is logged and leaves no quad.
  f.Run(u"ModScreenQuadTexture(nope,0,a.png,0,ADD,0)");
  EXPECT_TRUE(f.log.Contains(u"ModScreenQuadTexture cannot locate quad::nope"));
  f.Run(u"CreateScreenQuad(q,a.png) ModScreenQuadTexture(q,4,b.png,0,ADD,0)");
  // Layer 4 is refused, while slot 3 is in use in the first test.
  EXPECT_TRUE(f.log.Contains(u"ModScreenQuadTexture layer out of range:4"));
  // An unknown mode does not refuse the command: the layer falls back to MODULATE and the fallback
  // is logged.
  f.Run(u"ModScreenQuadTexture(q,2,b.png,0,SUBTRACT,0) ModScreenQuadTexture(q,1,c.png,0,FANCY,0)");
  const auto& slots = f.scene->Quads().Find(u"q")->Mesh().material->slots;
  EXPECT_EQ(slots[2].textureName, u"b.png");
  EXPECT_EQ(slots[2].envMode, GL_SUBTRACT);
  EXPECT_EQ(slots[1].envMode, GL_MODULATE);
  EXPECT_TRUE(f.log.Contains(u"ModScreenQuadTexture unknown texture mode, using MODULATE:FANCY"));
}

// A drawn quad: depth test off around it, its layers' modes on their units
// (SUBTRACT through the combiner), a render target's texture read with the
// coordinate set that shows it upright.
TEST_F(PipelineCommandsTest, DrawnScreenQuadSetsItsLayers) {
  // The render target's name stands in as the first texture, so layer 0 reads that target's GL
  // texture. The quad named missing is never created.
  f.Run(
      u"CreateRenderTarget(rt) CreateScreenQuad(q,rt,none.png,SUBTRACT) "
      u"AddRenderPipelineEvent(SetViewToOrtho) AddRenderPipelineEvent(DrawScreenQuad,q) "
      u"AddRenderPipelineEvent(DrawScreenQuad,missing) AddRenderPipelineEvent(SwapBuffers)");
  // Only calls from the two frames below are counted.
  f.gl->calls.clear();
  f.Frame();
  f.Frame();
  // One SwapBuffers event per frame, so two frames give two swaps.
  EXPECT_EQ(f.Swaps(), 2);
  const GLuint rt = f.textures->FindByName(u"rt");
  const auto& slots = f.scene->Quads().Find(u"q")->Mesh().material->slots;
  EXPECT_EQ(slots[0].glTexture, rt);
  EXPECT_EQ(slots[0].coordSet, 1);
  EXPECT_EQ(slots[1].coordSet, 0);
  // The target's texture must be bound at least once while the quad is drawn.
  EXPECT_GE(std::count(f.gl->calls.begin(), f.gl->calls.end(),
                       GlCall{"BindTexture", {GL_TEXTURE_2D, double(rt)}}),
            1);
  // The SUBTRACT layer is set through GL_COMBINE_RGB. Over both frames the test expects exactly
  // one such call.
  EXPECT_EQ(std::count(f.gl->calls.begin(), f.gl->calls.end(),
                       GlCall{"TexEnvi", {GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_SUBTRACT}}),
            1);
  EXPECT_EQ(f.gl->Count("PushMatrix"), 2u);
  // depth_test follows the last Enable or Disable of GL_DEPTH_TEST and starts at 1. Every
  // MultMatrixf must fall while it is 0, and it must be 1 again after the last call.
  int depth_test = 1;
  for (const GlCall& call : f.gl->calls) {
    // Only one-argument calls whose argument is GL_DEPTH_TEST count. Enable sets 1 and any other
    // name sets 0.
    if (call.args.size() == 1 && call.args[0] == GL_DEPTH_TEST) depth_test = call.name == "Enable";
    if (call.name == "MultMatrixf") {
      EXPECT_EQ(depth_test, 0);
    }
  }
  EXPECT_EQ(depth_test, 1);
  // Over two frames the missing quad is logged once.
  int missing_lines = 0;
  for (const auto& line : f.log.Lines())
    missing_lines += line == u"DrawScreenQuad cannot locate quad:missing";
  EXPECT_EQ(missing_lines, 1);  // not every frame
}

// Each command runs against a scene that holds none of the named objects and must log the paired
// line. The 300 case is refused for its shadow-state value.
TEST_F(PipelineCommandsTest, SceneCommandsLogAgainstMissingObjects) {
  const struct {
    const char16_t* text;
    const char16_t* line;
  } cases[] = {
      {u"SetVisualRenderFilter(hero,body,1)", u"SetVisualRenderFilter error code!!: 0"},
      {u"SetShadowStateWorld(rock,1)", u"SetShadowStateWorld cannot find object by name ::rock"},
      {u"SetShadowStateWorld(rock,300)", u"SetShadowStateWorld shadow state out of range:300"},
      {u"SetShadowStateDynVis(dv,1)", u"SetShadowStateDynVis cannot find dynamic visual:dv"},
      {u"AddBackgroundVisual(sky)", u"AddBackgroundVisual Cannot find visual::sky"},
      {u"SetVisualRenderFilter(hero,body)", u"SetVisualRenderFilter incorrect parameter count: 2"},
  };
  for (const auto& c : cases) {
    f.Run(c.text);
    EXPECT_TRUE(f.log.Contains(c.line)) << Utf16ToUtf8(c.line);
  }
  // Once a visual named sky exists, AddBackgroundVisual accepts it, and adding it twice leaves two
  // entries.
  f.visuals.AddVisual(std::make_unique<ZyVisual>(u"sky"));
  f.Run(u"AddBackgroundVisual(sky) AddBackgroundVisual(sky)");
  EXPECT_EQ(f.scene->Background().Count(), 2u);
  f.Run(u"ClearBackgroundVisuals()");
  EXPECT_EQ(f.scene->Background().Count(), 0u);
}

}  // namespace
}  // namespace zy
