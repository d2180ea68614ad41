// Animation playback: sampling one key track, and the poses of a two-node
// rig (an arm and a hand below it) bound to an entity at given frame times:
// one channel, two blended, a cross-fade, channels giving different tracks,
// and a playing channel started again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "base/rotation.hpp"
#include "scene/animation/entity_animation.hpp"
#include "scene/animation/entity_pose.hpp"
#include "scene/animation/track_sample.hpp"
#include "scene/entity/entity.hpp"
#include "scene/entity/entity_transforms.hpp"
#include "scene/entity/visual_instance.hpp"
#include "support/case_label.hpp"

namespace zy {
namespace {

struct SampleCase {
  const char* label;
  std::vector<AnimationKey> keys;
  uint32_t timeMs;
  bool loop;
  std::optional<float> expected;
};

class TrackSampling : public ::testing::TestWithParam<SampleCase> {};

// Presence is asserted first, so a case that gets a value where none is expected, or the reverse,
// stops before `*c.expected` or `*value` is read.
TEST_P(TrackSampling, GivesTheValueAtTheTime) {
  const SampleCase& c = GetParam();
  const std::optional<float> value = SampleTrack(c.keys, c.timeMs, c.loop);
  ASSERT_EQ(value.has_value(), c.expected.has_value());
  if (value) {
    EXPECT_FLOAT_EQ(*value, *c.expected);
  }
}

// kRamp goes from 0 at 0 ms to 10 at 1000 ms, so 250 ms gives 2.5; looping, 1250 ms wraps to 250
// ms and gives 2.5 again; not looping, it holds 10. kLateRamp starts at 500 ms, so 250 ms holds
// its first value 4, and 750 ms, halfway to 1000 ms, gives 6.
const std::vector<AnimationKey> kRamp = {{0.0f, 0}, {10.0f, 1000}};
const std::vector<AnimationKey> kLateRamp = {{4.0f, 500}, {8.0f, 1000}};

// three_keys: 150 ms lies halfway between 10 at 100 ms and 0 at 200 ms, giving 5.
// a_jump_at_one_time: past the two keys at 500 ms, 700 ms runs from the later one (3) towards 4 at
// 900 ms, giving 3.5. last_key_at_zero: with every key at 0 there is no length to wrap, so even a
// looping track gives no value.
INSTANTIATE_TEST_SUITE_P(
    Keys, TrackSampling,
    ::testing::Values(
        SampleCase{"between", kRamp, 250, true, 2.5f},
        SampleCase{"looping_wraps", kRamp, 1250, true, 2.5f},
        SampleCase{"not_looping_holds_the_end", kRamp, 1250, false, 10.0f},
        SampleCase{"at_the_last_key", kRamp, 1000, false, 10.0f},
        SampleCase{"before_the_first_key_it_holds", kLateRamp, 250, false, 4.0f},
        SampleCase{"after_a_late_first_key", kLateRamp, 750, false, 6.0f},
        SampleCase{"three_keys", {{0, 0}, {10, 100}, {0, 200}}, 150, false, 5.0f},
        SampleCase{"one_key", {{7.0f, 300}}, 5, true, 7.0f},
        SampleCase{"no_keys", {}, 5, true, std::nullopt},
        SampleCase{"last_key_at_zero", {{1, 0}, {2, 0}}, 5, true, std::nullopt},
        SampleCase{"a_jump_at_one_time", {{1, 0}, {2, 500}, {3, 500}, {4, 900}}, 700, false,
                   3.5f}),
    testing::kCaseLabel);

// The channel carries keys only on the one track given.
std::unique_ptr<ZyAnimationChannel> AnimChannel(std::u16string name, AnimationTrack track,
                                            std::vector<AnimationKey> keys) {
  auto channel = std::make_unique<ZyAnimationChannel>();
  channel->name = std::move(name);
  channel->Track(track) = std::move(keys);
  return channel;
}

// Arm at the origin with its channels; Hand one foot along x and five along
// z below it (frame and bind alike).
std::unique_ptr<ZyVisual> AnimRig() {
  auto visual = std::make_unique<ZyVisual>(u"Rig");
  auto arm = std::make_unique<ZyNode>();
  arm->Frame().name = u"Arm";
  // Slide and SlideFar both drive translate x, to 10 and to 30 in one second. Grow scales x from 1
  // to 3. Turn rotates about y by 360 per second, so 250 ms is a quarter turn.
  arm->AddChannel(AnimChannel(u"Slide", AnimationTrack::kTranslateX, {{0, 0}, {10, 1000}}));
  arm->AddChannel(AnimChannel(u"SlideFar", AnimationTrack::kTranslateX, {{0, 0}, {30, 1000}}));
  arm->AddChannel(AnimChannel(u"Grow", AnimationTrack::kScaleX, {{1, 0}, {3, 1000}}));
  arm->AddChannel(AnimChannel(u"Turn", AnimationTrack::kRotateY, {{0, 0}, {360, 1000}}));
  ZyNode* arm_node = visual->AppendNode(std::move(arm));
  auto hand = std::make_unique<ZyNode>();
  hand->Frame().name = u"Hand";
  // Bind and frame matrix are the same offset, so an unanimated Hand sits at Arm's world matrix
  // applied to (1, 0, 5).
  hand->SetBindMatrix(TranslationMatrix({1, 0, 5}));
  hand->Frame().matrix = hand->BindMatrix();
  ZyNode* hand_node = visual->AppendNode(std::move(hand));
  // Hand's frame becomes a child of Arm's, so every pose of Arm carries Hand with it.
  hand_node->Frame().LinkTo(arm_node->Frame());
  return visual;
}

class RigPose : public ::testing::Test {
 protected:
  // The entity is created at 0 ms. `source` stays alive as a member, while `visual` points into
  // the instance the entity owns.
  RigPose() : entity(u"rig", 0) {
    source = AnimRig();
    entity.Bind(MakeVisualInstance(*source));
    visual = entity.Visuals()[0].instance.get();
  }

  ZyNode& Arm() { return *visual->FindNode(u"Arm"); }
  // Each call poses at frame_ms and then rebuilds the world matrices from identity. The pose calls
  // advance channel time, so a test calls this in rising time order.
  Point3 At(uint32_t frame_ms, const char16_t* node) {
    PoseEntity(entity, frame_ms);
    UpdateVisualWorldMatrices(entity, kIdentityMatrix4);
    return MatrixPosition(visual->FindNode(node)->worldMatrix);
  }
  // keep_others false makes the new channel replace the playing ones, fading over fade_ms. An
  // unknown name fails the test at once.
  void Play(const char16_t* name, bool keep_others = false, uint32_t fade_ms = kDefaultFadeMs) {
    PlayOptions options;
    options.keepOthers = keep_others;
    options.fadeMs = fade_ms;
    ASSERT_TRUE(PlayOnVisual(*visual, name, options));
  }

  std::unique_ptr<ZyVisual> source;
  ZyEntity entity;
  ZyVisual* visual = nullptr;
};

::testing::AssertionResult NearPoint(Point3 got, Point3 want) {
  if (std::fabs(got.x - want.x) < 1e-4f && std::fabs(got.y - want.y) < 1e-4f &&
      std::fabs(got.z - want.z) < 1e-4f) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "at (" << got.x << ", " << got.y << ", " << got.z
                                       << "), expected (" << want.x << ", " << want.y << ", "
                                       << want.z << ")";
}

// At 250 ms Arm is at x 2.5, and Hand adds its own (1, 0, 5) to reach (3.5, 0, 5). At 1250 ms the
// loop has wrapped back to 250 ms.
TEST_F(RigPose, OneChannelMovesTheNodeAndItsChild) {
  Play(u"Slide");
  EXPECT_TRUE(NearPoint(At(0, u"Arm"), {0, 0, 0}));
  EXPECT_TRUE(NearPoint(At(250, u"Arm"), {2.5f, 0, 0}));
  EXPECT_TRUE(NearPoint(At(250, u"Hand"), {3.5f, 0, 5}));
  EXPECT_TRUE(NearPoint(At(1250, u"Arm"), {2.5f, 0, 0})) << "looping by default";
}

// Created at 1000 ms, the entity starts Slide's time at its first pose at 1000 ms, so 1500 ms is
// 500 ms in and gives x 5.
TEST_F(RigPose, TimeCountsFromTheEntitysCreation) {
  ZyEntity late(u"late", 1000);
  late.Bind(MakeVisualInstance(*source));
  ZyVisual& instance = *late.Visuals()[0].instance;
  ASSERT_TRUE(PlayOnVisual(instance, u"Slide", {}));
  PoseEntity(late, 1000);
  PoseEntity(late, 1500);
  UpdateVisualWorldMatrices(late, kIdentityMatrix4);
  EXPECT_TRUE(NearPoint(MatrixPosition(instance.FindNode(u"Arm")->worldMatrix), {5, 0, 0}));
}

TEST_F(RigPose, TwoChannelsAtFullWeightContributeHalfEach) {
  Play(u"Slide");
  Play(u"SlideFar", true);
  At(0, u"Arm");  // channel time counts from here
  // At 250 ms Slide gives 2.5 and SlideFar 7.5. Both are at full weight, so the pose is their
  // mean, 5.
  EXPECT_TRUE(NearPoint(At(250, u"Arm"), {(2.5f + 7.5f) / 2, 0, 0}));
}

// Slide plays alone until 500 ms; SlideFar then fades in over 300 ms while
// Slide fades out, and Slide is gone once its weight reaches 0.
TEST_F(RigPose, ANewAnimationCrossFadesFromTheOneBefore) {
  Play(u"Slide");
  At(0, u"Arm");
  EXPECT_TRUE(NearPoint(At(500, u"Arm"), {5, 0, 0}));
  Play(u"SlideFar");
  EXPECT_TRUE(NearPoint(At(500, u"Arm"), {5, 0, 0})) << "the fade starts at full Slide";
  // At 650 ms the 300 ms fade is halfway, so each channel has weight 0.5. Slide, running since 0
  // ms, gives 6.5; SlideFar, started at 500 ms, has run 150 ms and gives 4.5.
  EXPECT_TRUE(NearPoint(At(650, u"Arm"), {0.5f * 6.5f + 0.5f * 4.5f, 0, 0}));
  At(800, u"Arm");
  ASSERT_EQ(Arm().Animation()->Channels().size(), 1u) << "Slide faded out";
  // By 900 ms only SlideFar is left, 400 ms in: 30 × 0.4 = 12.
  EXPECT_TRUE(NearPoint(At(900, u"Arm"), {12, 0, 0}));
}

TEST_F(RigPose, AZeroFadeSwitchesAtOnce) {
  Play(u"Slide");
  At(0, u"Arm");
  Play(u"SlideFar", false, 0);
  At(400, u"Arm");
  // SlideFar's time starts at the 400 ms pose, so 500 ms is 100 ms in and gives 3. Slide, which
  // would give 5, no longer counts.
  EXPECT_TRUE(NearPoint(At(500, u"Arm"), {3, 0, 0}));
}

// Each track is the mean of the channels that give it: Grow's scale is not
// halved by Slide, which has no scale track, nor Slide's move by Grow.
TEST_F(RigPose, ChannelsWithDifferentTracksEachKeepTheirOwn) {
  Play(u"Slide");
  Play(u"Grow", true);
  At(0, u"Arm");
  // Arm's origin only shows the move. Grow at 500 ms scales x by 2, which shows on Hand: 1 × 2 + 5
  // = 7.
  EXPECT_TRUE(NearPoint(At(500, u"Arm"), {5, 0, 0}));
  EXPECT_TRUE(NearPoint(At(500, u"Hand"), {5 + 2 * 1, 0, 5})) << "scale 2 along x, then the move";
}

TEST_F(RigPose, StartingAPlayingAnimationAgainKeepsItRunning) {
  Play(u"Slide");
  At(0, u"Arm");
  At(500, u"Arm");
  Play(u"Slide");
  // Slide keeps its running time: 750 ms gives 7.5, not the 2.5 of a fresh start.
  EXPECT_TRUE(NearPoint(At(750, u"Arm"), {7.5f, 0, 0}));
  EXPECT_EQ(Arm().Animation()->Channels().size(), 1u);
}

TEST_F(RigPose, ANodeTransformModifierAppliesBeforeThePose) {
  Play(u"Turn");
  // The modifier goes on the node animation that Play created for Arm.
  SetTransformModifier(Arm().EnsureAnimation().Modifiers(), TranslationMatrix({1, 0, 0}));
  At(0, u"Arm");
  // A quarter turn about y takes +x to -z.
  EXPECT_TRUE(NearPoint(At(250, u"Arm"), {0, 0, -1}));
}

TEST_F(RigPose, AnEntityTransformGoesBetweenTheRootNodesAndTheEntity) {
  SetTransformModifier(entity.EnsureAnimation().Modifiers(), TranslationMatrix({0, 2, 0}));
  SetMatrixPosition(entity.Matrix(), {10, 0, 0});
  EXPECT_TRUE(NearPoint(At(0, u"Arm"), {10, 2, 0}));
  // No channel plays here, so the 16 ms pose must give the same (1, 2, 0) offset plus Hand's (1,
  // 0, 5) on the entity's (10, 0, 0).
  EXPECT_TRUE(NearPoint(At(16, u"Hand"), {11, 2, 5})) << "applied once, not once per frame";
}

// Sounds play at the node's world position: one without an animation and
// an interval of 0 once; one tied to Slide each 200 ms while Slide's time
// lies inside 100 to 600 ms.
TEST_F(RigPose, SoundTriggersPlayAtTheNodeInsideTheirWindow) {
  std::vector<std::pair<std::u16string, float>> played;
  ModifierEffects effects;
  // Only the sound name and the x of the position are recorded. Returning true reports the sound
  // as played.
  effects.playSound = [&](std::u16string_view sound, Point3 at, bool) {
    played.emplace_back(std::u16string(sound), at.x);
    return true;
  };
  Play(u"Slide");
  SoundTriggerData once;
  once.sound = u"start.wav";
  SoundTriggerData steps;
  steps.sound = u"step.wav";
  steps.animation = u"Slide";
  steps.windowStartMs = 100;
  steps.windowEndMs = 600;
  steps.intervalMs = 200;
  ModifierList& list = Arm().EnsureAnimation().Modifiers();
  list.Add(kModifierSoundTrigger, once);
  list.Add(kModifierSoundTrigger, steps);
  // At 0 ms the one-shot plays at Arm's x 0. The steps come at 100 ms (x 1) and 300 ms (x 3),
  // while 200 ms and 450 ms fall between intervals. At 700 ms Slide's time is past the window's
  // end. 1100 ms wraps to 100 ms and plays at x 1 again.
  for (uint32_t t : {0u, 50u, 100u, 200u, 300u, 450u, 700u, 1100u}) {
    At(t, u"Arm");
    RunFrameTriggers(entity, t, effects);
  }
  const std::vector<std::pair<std::u16string, float>> expected = {
      {u"start.wav", 0.0f}, {u"step.wav", 1.0f}, {u"step.wav", 3.0f}, {u"step.wav", 1.0f}};
  EXPECT_EQ(played, expected) << "100, 300 and on the next loop at 1100 (time 100)";
}

TEST_F(RigPose, AMissingAnimationIsNotFoundAndChangesNothing) {
  // A failed play leaves Arm without an animation, so Hand stays at its bind offset (1, 0, 5).
  EXPECT_FALSE(PlayOnVisual(*visual, u"Wave", {}));
  EXPECT_EQ(Arm().Animation(), nullptr);
  EXPECT_TRUE(NearPoint(At(250, u"Hand"), {1, 0, 5}));
}

}  // namespace
}  // namespace zy
