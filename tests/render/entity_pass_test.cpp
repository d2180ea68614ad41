// The entity pass: which entities reach the queues (type, pop-out radius,
// render filter, self-deletion on the frame clock), where their visuals are
// drawn, and where their lights are placed.
#include "render/frame/entity_pass.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/rotation.hpp"
#include "render/frame/scene_queue.hpp"
#include "render/gl/gl_state_cache.hpp"
#include "scene/animation/entity_animation.hpp"
#include "scene/animation/entity_pose.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/entity/visual_instance.hpp"
#include "scene/records/node.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::At;
using testing::OneTriangleMesh;

// One node holding the triangle, one unit above the visual's origin.
std::unique_ptr<ZyVisual> Marker(std::u16string name) {
  // The node is offset one unit up, so each queued item sits one unit above its entity: an entity
  // at (5,0,-10) queues at (5,1,-10).
  auto visual = std::make_unique<ZyVisual>(std::move(name));
  // The key differs from the name ("MARKER" against "Marker"), and the render-filter calls below
  // find the visual by either one.
  visual->SetKey(u"MARKER");  // as the visual database files it
  auto node = std::make_unique<ZyNode>();
  node->Frame().name = u"body";
  node->Frame().matrix = TranslationMatrix({0, 1, 0});
  node->SetMesh(std::shared_ptr<CZyMesh>(OneTriangleMesh()));
  visual->AppendNode(std::move(node));
  return visual;
}

class EntityPassTest : public ::testing::Test {
 protected:
  // The camera sits at the origin, so an entity's distance from the view is its distance from
  // (0,0,0).
  EntityPassTest() { rig.scene.SetView(ViewFromCamera(At(0, 0, 0))); }

  // Each entity binds its own instance made from the shared source. Later changes to the source,
  // such as the channel the pose tests add, reach only entities added after them.
  ZyEntity* Add(std::u16string name, Point3 at, int32_t type = 1) {
    auto entity = std::make_unique<ZyEntity>(std::move(name));
    entity->SetType(type);
    entity->SetPosition(at);
    entity->Bind(MakeVisualInstance(*source));
    return entities.Add(std::move(entity));
  }
  // World positions of the queued items.
  std::vector<Point3> Queued() {
    // Clears the queue and the pool first, so each call reflects exactly one frame.
    rig.queue.Clear();
    rig.pool.Reset();
    pass.QueueForView(rig.scene, rig.scene.View());
    std::vector<Point3> items;
    rig.queue.ForEachOpaque([&](const RenderItem& i) { items.push_back(MatrixPosition(i.world)); });
    return items;
  }

  testing::QueueRig rig;
  std::unique_ptr<ZyVisual> source = Marker(u"Marker");
  ZyEntityWorld entities;
  // The pass reads the frame time through the lambda below, so tests advance the clock by
  // assigning this field between frames.
  uint32_t frameMs = 1000;
  // Declared after entities and frameMs, so both exist before the pass is constructed with them.
  EntityPass pass{entities, [this] { return frameMs; }};
};

TEST_F(EntityPassTest, VisualsOfTypeOneEntitiesAreQueuedAtTheirNodes) {
  Add(u"a", {5, 0, -10});
  Add(u"zone", {0, 0, -10}, 2);
  Add(u"zone+200", {0, 0, -10}, 201);
  const std::vector<Point3> items = Queued();
  // Types 2 and 201 are skipped, so only type 1 entities are queued.
  ASSERT_EQ(items.size(), 1u) << "only type 1, not every type in its bucket";
  EXPECT_EQ(items[0], (Point3{5, 1, -10}));
}

TEST_F(EntityPassTest, MovedEntitiesAreDrawnWhereTheyAreNow) {
  ZyEntity* a = Add(u"a", {0, 0, -10});
  ASSERT_EQ(Queued().at(0), (Point3{0, 1, -10}));
  a->SetPosition({3, 0, -20});
  EXPECT_EQ(Queued().at(0), (Point3{3, 1, -20}));
}

TEST_F(EntityPassTest, PopOutRadiusAndRenderFilterSkipVisuals) {
  ZyEntity* near = Add(u"near", {0, 0, -10});
  ZyEntity* far = Add(u"far", {0, 0, -100});
  // With the camera at the origin, "near" is 10 units away and "far" is 100, so only "far" lies
  // outside a radius of 50.
  near->popOutRadius = 50;
  far->popOutRadius = 50;
  EXPECT_EQ(Queued().size(), 1u) << "outside its radius";
  far->popOutRadius = 0;
  EXPECT_EQ(Queued().size(), 2u) << "radius 0 means always";

  EXPECT_EQ(pass.SetVisualRenderFilter(u"near", u"MARKER", true), EntityPass::kRenderFilterSet);
  EXPECT_EQ(Queued().size(), 1u);
  EXPECT_EQ(pass.SetVisualRenderFilter(u"near", u"Marker", false), EntityPass::kRenderFilterSet);
  EXPECT_EQ(Queued().size(), 2u);
  EXPECT_EQ(pass.SetVisualRenderFilter(u"nobody", u"Marker", true), EntityPass::kEntityNotFound);
  EXPECT_EQ(pass.SetVisualRenderFilter(u"near", u"Other", true), EntityPass::kVisualNotBound);
}

TEST_F(EntityPassTest, ExpiredEntitiesAreRemovedOnTheFrameClock) {
  ZyEntity* shot = Add(u"shot", {0, 0, -10});
  // Started at 1000 ms with a 500 ms lifetime: at 1500 ms its age is exactly 500, which is not
  // beyond the lifetime, so it is still drawn; at 1501 ms it is removed.
  shot->selfDeleteStartMs = 1000;
  shot->selfDeleteLifetimeMs = 500;
  frameMs = 1500;
  EXPECT_EQ(Queued().size(), 1u) << "not yet: the lifetime must be exceeded";
  frameMs = 1501;
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(entities.FindByName(u"shot"), nullptr);
  Add(u"again", {0, 0, -10});
  EXPECT_EQ(Queued().size(), 1u) << "a new entity in the freed uid is drawn";
}

TEST_F(EntityPassTest, LightsArePlacedAtTheirEntity) {
  ZyEntity* lamp = Add(u"lamp", {2, 3, -4});
  auto light = std::make_unique<ZyLight>();
  // A w of 1 marks a point. The pass moves it to the entity, so (0,0,0,1) becomes (2,3,-4,1), and
  // the light's matrix carries the same translation.
  light->position = {0, 0, 0, 1};
  ZyLight* placed = light.get();
  lamp->EnsureAnimation().Modifiers().Add(kModifierLight, LightModifierData{std::move(light)});
  Queued();
  EXPECT_EQ(placed->position, (std::array<float, 4>{2, 3, -4, 1}));
  EXPECT_EQ(MatrixPosition(placed->matrix), (Point3{2, 3, -4}));
  EXPECT_EQ(rig.lights.Count(), 1u);
}

// The marker's node slides 20 feet along x over two seconds; entities are
// made at 0, so the frame time is their age.
class EntityPassPoseTest : public EntityPassTest {
 protected:
  EntityPassPoseTest() {
    auto slide = std::make_unique<ZyAnimationChannel>();
    slide->name = u"Slide";
    // Keys are {value, time}: x goes from 0 at 0 ms to 20 at 2000 ms, so for example 1000 ms gives
    // 10.
    slide->Track(AnimationTrack::kTranslateX) = {{0, 0}, {20, 2000}};
    source->NodeAt(0)->AddChannel(std::move(slide));
  }
  ZyNode& Body(ZyEntity& entity) { return *entity.Visuals()[0].instance->NodeAt(0); }
};

TEST_F(EntityPassPoseTest, NodesAreQueuedWhereTheirChannelsPutThem) {
  ZyEntity* a = Add(u"a", {0, 0, -10});
  frameMs = 0;
  ASSERT_TRUE(PlayOnVisual(*a->Visuals()[0].instance, u"Slide", {}));
  // At 0 ms the pose gives a translation of (0,0,0). The item lands at y 0, not at the node's own
  // y of 1, because the pose replaces the node's frame.
  EXPECT_EQ(Queued().at(0), (Point3{0, 0, -10})) << "the pose replaces the node's frame";
  frameMs = 1000;
  EXPECT_EQ(Queued().at(0), (Point3{10, 0, -10}));
}

TEST_F(EntityPassPoseTest, NodeLightsFollowTheNodeAndDiffuseTintsItsItem) {
  ZyEntity* a = Add(u"a", {0, 0, -10});
  frameMs = 0;
  ASSERT_TRUE(PlayOnVisual(*a->Visuals()[0].instance, u"Slide", {}));
  ModifierList& modifiers = Body(*a).EnsureAnimation().Modifiers();
  auto light = std::make_unique<ZyLight>();
  ZyLight* placed = light.get();
  modifiers.Add(kModifierLight, LightModifierData{std::move(light)});
  modifiers.Add(kModifierDiffuse, DiffuseModifierData{{0.5f, 1, 1, 1}});
  Queued();
  frameMs = 500;
  Queued();
  // At 500 ms the slide is a quarter done, x 5, and the node's light follows it there.
  EXPECT_EQ(MatrixPosition(placed->matrix), (Point3{5, 0, -10}));
  std::vector<Rgba> colors;
  rig.queue.ForEachOpaque([&](const RenderItem& i) { colors.push_back(i.color.diffuse); });
  const Rgba material = Body(*a).Mesh()->material->EffectiveColor().diffuse;
  ASSERT_EQ(colors.size(), 1u);
  // The diffuse modifier's red 0.5 halves the material's red, while a green of 1 leaves the
  // material's green unchanged.
  EXPECT_EQ(colors[0][0], material[0] * 0.5f);
  EXPECT_EQ(colors[0][1], material[1]);
}

TEST_F(EntityPassPoseTest, ScriptTriggersQueueTheirScriptWhenTheAnimationPassesTheirTime) {
  std::vector<std::u16string> posted;
  ModifierEffects effects;
  effects.postScript = [&](std::u16string_view text) { posted.emplace_back(text); };
  pass.SetModifierEffects(effects);
  ZyEntity* a = Add(u"a", {0, 0, -10});
  frameMs = 0;
  ASSERT_TRUE(PlayOnVisual(*a->Visuals()[0].instance, u"Slide", {}));
  ScriptTriggerData trigger;
  trigger.script = u"Log(half)";
  trigger.animation = u"Slide";
  trigger.timeMs = 1000;
  Body(*a).EnsureAnimation().Modifiers().Add(kModifierScriptTrigger, trigger);
  // 999 ms is just short of the trigger time. The repeated 1000 ms frame must not fire it twice,
  // and 2100 ms is already 100 ms into the second two-second loop. The next firing comes when 3100
  // ms passes the trigger's time in that loop.
  for (uint32_t t : {0u, 600u, 999u, 1000u, 1000u, 1500u, 2100u, 3100u}) {
    frameMs = t;
    Queued();
  }
  EXPECT_EQ(posted, (std::vector<std::u16string>{u"Log(half)", u"Log(half)"}))
      << "at 1000 and again on the loop at 3000, once each";
}

}  // namespace
}  // namespace zy
