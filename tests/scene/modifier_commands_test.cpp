// The modifier and animation commands as script text: colours, transforms
// and node lights on a node, triggers, removal and read-back, SetAnimation's
// forms and messages, and the animation manager commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/rotation.hpp"
#include "scene/animation/entity_animation.hpp"
#include "scene/animation/node_animation.hpp"
#include "scene/entity/entity_commands.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/records/visual_db.hpp"
#include "script/command_processor.hpp"
#include "support/captured_log.hpp"
#include "support/still_entity_context.hpp"

namespace zy {
namespace {

// "Crane": a root node "Boom" with the channels "Raise" and "Swing", and a
// node "Hook" below it.
std::unique_ptr<ZyVisual> CraneVisual() {
  // Both channels get the same translate-Y track of two keys, {0, 0} and {10, 1000}.
  auto visual = std::make_unique<ZyVisual>(u"Crane");
  auto boom = std::make_unique<ZyNode>();
  boom->Frame().name = u"Boom";
  for (const char16_t* name : {u"Raise", u"Swing"}) {
    auto channel = std::make_unique<ZyAnimationChannel>();
    channel->name = name;
    channel->Track(AnimationTrack::kTranslateY) = {{0, 0}, {10, 1000}};
    boom->AddChannel(std::move(channel));
  }
  ZyNode* boom_node = visual->AppendNode(std::move(boom));
  auto hook = std::make_unique<ZyNode>();
  hook->Frame().name = u"Hook";
  // Hook's frame is linked below Boom's, which makes Hook a child of Boom.
  visual->AppendNode(std::move(hook))->Frame().LinkTo(boom_node->Frame());
  return visual;
}

// Each test starts with entity "crane", number 7, bound to the Crane visual; commands reach it by
// name or, in the ByPuid forms, by 7.
class ModifierCommandsTest : public ::testing::Test {
 protected:
  ModifierCommandsTest() {
    visuals.AddVisual(CraneVisual());
    EntityCommandContext context = StillEntityCommandContext(entities, visuals);
    // Loading fails only for "missing.wav", so the sound test can drive both outcomes.
    context.loadSound = [this](std::u16string_view name) { return name != u"missing.wav"; };
    RegisterEntityCommands(commands, std::move(context));
    Run(u"CreateEntity(crane,7) BindVisual(crane,Crane)");
  }
  void Run(std::u16string_view text) { commands.RunText(text); }
  ZyEntity& Crane() { return *entities.FindByName(u"crane"); }
  ZyNode& Node(const char16_t* name) {
    // Assumes the node exists in the entity's first visual; every caller names Boom or Hook.
    return *Crane().Visuals()[0].instance->FindNode(name);
  }
  ModifierList& NodeModifiers(const char16_t* name) {
    // EnsureAnimation gives the node an animation if it has none, so the modifier list can be
    // asked for before any modifier is added.
    return Node(name).EnsureAnimation().Modifiers();
  }
  std::u16string Text(std::u16string_view dyn) {
    std::u16string text;
    commands.DynValues().GetValue(dyn, text);
    return text;
  }
  // Drains the pending command queue and keeps each ready record's text in the order it was taken.
  std::vector<std::u16string> Queued() {
    std::vector<std::u16string> texts;
    while (auto record = commands.Pending().TakeReady(0, 0)) texts.push_back(record->text);
    return texts;
  }

  testing::CapturedLog log;
  ManualCommandClocks clocks;
  // Members are built in declaration order, so clocks exists before commands is constructed from
  // it.
  ZyCommandProcessor commands{clocks};
  ZyEntityWorld entities;
  ZyVisualDB visuals;
};

TEST_F(ModifierCommandsTest, AddColorModifierTwiceLeavesOneDiffuse) {
  // The second AddColorModifier replaces the first instead of adding another, which leaves the
  // colour (0, 1, 0, 0.5).
  Run(u"AddColorModifier(crane,Crane,Hook,1,0,0,1) AddColorModifier(crane,Crane,Hook,0,1,0,0.5)");
  ModifierList& list = NodeModifiers(u"Hook");
  ASSERT_EQ(list.Count(kModifierDiffuse), 1u);
  EXPECT_EQ(list.FindData<DiffuseModifierData>(kModifierDiffuse)->rgba, (Rgba{0, 1, 0, 0.5f}));
  // UpdateDiffuseModifier changes Hook's tint in place, and AddColorModByPuid reaches the same
  // entity through its number 7.
  Run(u"UpdateDiffuseModifier(crane,Crane,Hook,0.5,0.5,0.5,1) AddColorModByPuid(7,Crane,Boom,1,1,0,1)");
  EXPECT_EQ(Node(u"Hook").Animation()->DiffuseTint(), (Rgba{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(NodeModifiers(u"Boom").Count(kModifierDiffuse), 1u);
}

TEST_F(ModifierCommandsTest, TransformCommandsKeepOneTransformPerNode) {
  // A node keeps only one transform, so the scale replaces the translation: m[0] becomes 2 and the
  // translation at m[12] goes back to 0.
  Run(u"AddTransformModifier(crane,Crane,Hook,1,2,3) AddScaleModifier(crane,Crane,Hook,2,2,2)");
  ModifierList& list = NodeModifiers(u"Hook");
  ASSERT_EQ(list.Count(kModifierTransform), 1u);
  const Matrix4& m = list.FindData<TransformModifierData>(kModifierTransform)->matrix;
  EXPECT_EQ(m[0], 2.0f);
  EXPECT_EQ(m[12], 0.0f) << "the scale overwrote the translation";
  // Empty visual and node names put the modifier on the entity's own animation.
  Run(u"AddRotationModifier(crane,,,0,90,0)");
  ASSERT_NE(Crane().Animation(), nullptr);
  EXPECT_EQ(Crane().Animation()->Modifiers().Count(kModifierTransform), 1u);
  // 1e40 is beyond the float range, so the command is refused and logged, and the earlier scale
  // stays.
  Run(u"AddTransformModifier(crane,Crane,Hook,1,1e40,3)");
  EXPECT_TRUE(log.Contains(u"AddTransformModifier refused a number that is not finite:1e40"));
  EXPECT_EQ(list.FindData<TransformModifierData>(kModifierTransform)->matrix[0], 2.0f);
}

TEST_F(ModifierCommandsTest, TargetsThatAreMissingAreLoggedByTheCommandsName) {
  // Each missing target is logged under the command's name: the entity, the entity number, the
  // visual, the node, and a call with only two arguments.
  Run(u"AddColorModifier(nobody,Crane,Hook,1,1,1,1) AddScaleModByPuid(99,Crane,Hook,1,1,1) "
      u"AddSoundModifier(crane,Tower,Hook,a.wav,1,0) AddSoundModifier(crane,Crane,Jib,a.wav,1,0) "
      u"AddColorModifier(crane,Crane)");
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_AddColorModifier cannot find entity:nobody"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_AddScaleModByPuid cannot find entity:99"));
  EXPECT_TRUE(
      log.Contains(u"ProcessPendingCommands-CMD_AddSoundModifier cannot find parent visual:Tower"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_AddSoundModifier cannot find node link:Jib"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_AddColorModifier incorrect parameter count: 2"));
}

TEST_F(ModifierCommandsTest, NodeLightsAndTheirAdjustment) {
  // LightModifierAdjust gives only a colour, so the range of 30 stays and the diffuse becomes (0,
  // 0, 1, 1).
  Run(u"AddLightModifier(crane,Crane,Hook,1,1,1,30) LightModifierAdjust(crane,Crane,Hook,0,0,1)");
  const auto* data = NodeModifiers(u"Hook").FindData<LightModifierData>(kModifierLight);
  ASSERT_TRUE(data && data->light);
  EXPECT_EQ(data->light->range, 30.0f) << "kept: no range given";
  EXPECT_EQ(data->light->material.EffectiveColor().diffuse, (Rgba{0, 0, 1, 1}));
  // Boom has no light modifier, so the adjustment is logged against the entity.
  Run(u"LightModifierAdjust(crane,Crane,Boom,1,1,1)");
  EXPECT_TRUE(log.Contains(u"LightModifierAdjust cannot find light modifier on entity:crane"));
}

TEST_F(ModifierCommandsTest, SoundModifierNeedsASoundThatLoads) {
  // The first sound fails to load and adds nothing; the second carries the animation Raise and a
  // window of 100 to 200 ms.
  Run(u"AddSoundModifier(crane,Crane,Hook,missing.wav,1,0) "
      u"AddSoundModifier(crane,Crane,Hook,horn.wav,0,500,Raise,100,200)");
  EXPECT_TRUE(log.Contains(u"AddSoundModifier failed to load:missing.wav"));
  ModifierList& list = NodeModifiers(u"Hook");
  ASSERT_EQ(list.Count(kModifierSoundTrigger), 1u);
  const auto* sound = list.FindData<SoundTriggerData>(kModifierSoundTrigger);
  EXPECT_EQ(sound->sound, u"horn.wav");
  EXPECT_EQ(sound->animation, u"Raise");
  EXPECT_EQ(sound->windowEndMs, 200u);
}

TEST_F(ModifierCommandsTest, RemoveModifersByTypeAndModifierToDyn) {
  // After setup, Hook has a diffuse and a transform, Boom has a script trigger, and n starts at 9.
  Run(u"AddColorModifier(crane,Crane,Hook,1,1,1,1) AddScaleModifier(crane,Crane,Hook,2,2,2) "
      u"AddScriptModifier(crane,Crane,Boom,Log(x),Raise,100) AddDynInt(n,9)");
  Run(u"ModifierToDyn(crane,Crane,Hook,DIFFUSE,n)");
  EXPECT_EQ(Text(u"n"), u"1");
  // After this removal Hook has no diffuse and Boom no script trigger, while Hook's transform
  // stays; ModifierToDyn with the kind given as 3 then writes 0.
  Run(u"RemoveModifersByType(crane,Crane,DIFFUSE,7) ModifierToDyn(crane,Crane,Hook,3,n)");
  EXPECT_EQ(Text(u"n"), u"0");
  EXPECT_EQ(NodeModifiers(u"Hook").Count(kModifierTransform), 1u) << "other kinds stay";
  EXPECT_EQ(NodeModifiers(u"Boom").Count(kModifierScriptTrigger), 0u);
  // An unknown kind, node, dyn value and visual are each logged.
  Run(u"RemoveModifersByType(crane,Crane,GLOW) ModifierToDyn(crane,Crane,Jib,0,n) "
      u"ModifierToDyn(crane,Crane,Hook,0,nothing) RemoveModifersByType(crane,Tower,0)");
  EXPECT_TRUE(log.Contains(u"RemoveModifersByType unknown modifier kind:GLOW"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands- ModifierToDyn cannot find node:Jib"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands- ModifierToDyn setvalue cannot find id:nothing"));
  EXPECT_TRUE(log.Contains(u"RemoveModifersByType cannot find visual:Tower"));
}

TEST_F(ModifierCommandsTest, SetAnimationPlaysOnTheVisualAndReportsWhatIsMissing) {
  // Loop flag 1 plays Raise on the visual, looping, with a 300 ms fade when none is given;
  // NodeAnimationsToDyn writes the playing channel names into "playing".
  Run(u"SetAnimation(crane,Crane,Raise,1) AddDynString(playing,) "
      u"NodeAnimationsToDyn(7,Crane,Boom,playing)");
  EXPECT_EQ(Text(u"playing"), u"Raise");
  const PlayingChannel& raise = Node(u"Boom").Animation()->Channels().at(0);
  EXPECT_TRUE(raise.loop);
  EXPECT_EQ(raise.fadeMs, 300u);
  // Wave does not exist, calls with three or seven arguments are refused with a count message, and
  // "ghost" is not an entity.
  Run(u"SetAnimationByPuid(7,Crane,Raise,1,0) SetAnimation(crane,Crane,Wave,1) "
      u"SetAnimation(crane,Crane,Raise) SetAnimation(crane,Crane,Raise,1,1,0,Boom) "
      u"SetAnimation(ghost,Crane,Raise,1)");
  EXPECT_TRUE(log.Contains(u"SetAnimation cannot find animation on entity:crane Animation:Wave"));
  EXPECT_TRUE(log.Contains(u"SetAnimation incorrect parameter count: 3"));
  EXPECT_TRUE(log.Contains(u"SetAnimation incorrect parameter count*: 7"));
  EXPECT_TRUE(log.Contains(u"SetAnimation cannot find entity:ghost"));
  // One node, blended with what plays (flag 1), no fade.
  Run(u"SetAnimation(crane,Crane,Swing,1,1,0,Boom,,1,0)");
  // Swing is added beside Raise, which leaves two channels playing on Boom.
  EXPECT_EQ(Node(u"Boom").Animation()->Channels().size(), 2u);
}

TEST_F(ModifierCommandsTest, AnimationManagerCommands) {
  Run(u"AddAnimationManager(crane,Crane,Raise,200) "
      u"AddAnimationManagerEvent(crane,Crane,POS_XAXIS_FORCE,0.5,Swing,1,1) "
      u"OvrdAnimManager(crane,Crane,Swing,1000,1,0)");
  ZyAnimationManager* manager = Crane().Animation()->FindManager(u"CRANE");
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->Override().has_value());
  // The override set by OvrdAnimManager does not loop, and CancelOvrdAnimByPuid clears it through
  // the entity number.
  EXPECT_FALSE(manager->Override()->loop);
  Run(u"CancelOvrdAnimByPuid(7,Crane)");
  EXPECT_FALSE(manager->Override().has_value());
  // Each bad call is logged: an unknown visual, two arguments, an event for a visual with no
  // manager, an unknown event kind, an unknown entity, and an override with three arguments.
  Run(u"AddAnimationManager(crane,Tower,Raise) AddAnimationManager(crane,Crane) "
      u"AddAnimationManagerEvent(crane,Tower,DEFAULT_ANIM,0,Raise,0,1) "
      u"AddAnimationManagerEvent(crane,Crane,SIDEWAYS,0,Raise,0,1) "
      u"OvrdAnimManager(ghost,Crane,Swing,10,1) OvrdAnimManager(crane,Crane,Swing)");
  EXPECT_TRUE(log.Contains(u"AddAnimationManager function failed param1:Tower param2:Raise"));
  EXPECT_TRUE(log.Contains(u"AddAnimationManager incorrect parameter count: 2"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_AddAnimationManagerEvent cannot find "
                           u"animation manager for visual:Tower"));
  EXPECT_TRUE(log.Contains(u"AddAnimationManagerEvent unknown event kind:SIDEWAYS"));
  EXPECT_TRUE(log.Contains(u"CMD_OvrdAnimManager cannot find entity:ghost"));
  EXPECT_TRUE(log.Contains(u"ProcessPendingCommands-CMD_OvrdAnimManager incorrect parameter count: 3"));
  Run(u"DeleteAnimationManager(crane,Crane)");
  // After the deletion, looking up the manager by the visual's name returns null.
  EXPECT_EQ(Crane().Animation()->FindManager(u"Crane"), nullptr);
}

}  // namespace
}  // namespace zy
