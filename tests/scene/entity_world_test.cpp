// The entity database: uid reuse, naming, duplicate names, puid and exact
// type lookups, property result codes and record, self-deletion, and the
// bound visuals of an entity (instances, attachments, removal, world
// matrices).
#include "scene/entity/entity_world.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/rotation.hpp"
#include "scene/entity/entity_transforms.hpp"
#include "scene/entity/visual_instance.hpp"
#include "scene/records/visual_db.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::RecordBytes;

class EntityWorldTest : public ::testing::Test {
 protected:
  // Sets the type before handing the entity over, so the world files it under that type from the
  // start. An empty name leaves the world to name the entity "uid_N", and the default puid 0 is
  // the value FindByPuid never matches.
  ZyEntity* Add(std::u16string name = {}, uint32_t puid = 0, int32_t type = 1) {
    auto entity = std::make_unique<ZyEntity>(std::move(name));
    entity->SetType(type);
    return world.Add(std::move(entity), puid);
  }
  // Keeps the order EntitiesOfType yields, which the tests expect to be newest first.
  std::vector<std::u16string> NamesOfType(int32_t type) {
    std::vector<std::u16string> names;
    for (ZyEntity* e : world.EntitiesOfType(type)) names.push_back(e->Name());
    return names;
  }

  // Each test gets a fresh, empty world, so uids in every test start again from 1.
  ZyEntityWorld world;
};

// Trace: a, b and c take 1, 2 and 3. Removing b frees 2, so the next Add takes 2 rather than 4,
// and only the Add after it reaches 4. The count of 4 is a, c and the two new ones.
TEST_F(EntityWorldTest, UidsAreTheSmallestFreeAndNamelessEntitiesAreNamedByThem) {
  ZyEntity* a = Add(u"a");
  ZyEntity* b = Add();
  ZyEntity* c = Add(u"c");
  EXPECT_EQ(a->Uid(), 1u);
  EXPECT_EQ(b->Uid(), 2u);
  EXPECT_EQ(b->Name(), u"uid_2");
  EXPECT_EQ(c->Uid(), 3u);
  ASSERT_TRUE(world.Remove(b));
  // Removal also drops the generated name from the name lookup.
  EXPECT_EQ(world.FindByName(u"uid_2"), nullptr);
  EXPECT_EQ(Add()->Uid(), 2u) << "a freed uid is taken again first";
  EXPECT_EQ(Add()->Uid(), 4u);
  EXPECT_EQ(world.FindByUid(3), c);
  EXPECT_EQ(world.Count(), 4u);
}

// Removing leaves holes in the walk order that are later closed: the walks
// keep their order and removal keeps working across the closing.
TEST_F(EntityWorldTest, RemovingEveryOtherKeepsWalkOrderAndRefillsTheSmallestUids) {
  std::vector<ZyEntity*> added;
  // Uids 1 to 10 in walk order. The loop below removes indices 0, 2, 4 and so on, which are the
  // odd uids.
  for (int i = 0; i < 10; ++i) added.push_back(Add());
  for (size_t i = 0; i < added.size(); i += 2) ASSERT_TRUE(world.Remove(added[i]));
  std::vector<uint32_t> refill;
  for (int i = 0; i < 5; ++i) refill.push_back(Add()->Uid());
  EXPECT_EQ(refill, (std::vector<uint32_t>{1, 3, 5, 7, 9}));
  std::vector<uint32_t> walked;
  world.ForEach([&walked](ZyEntity& e) { walked.push_back(e.Uid()); });
  // Refilled entities are appended at the end of the walk, not put back into the slots their uids
  // held before.
  EXPECT_EQ(walked, (std::vector<uint32_t>{2, 4, 6, 8, 10, 1, 3, 5, 7, 9}));
  // Newest first: uid 9 was the last refill, and uid 2 is the oldest entity still present.
  EXPECT_EQ(NamesOfType(1).front(), u"uid_9");
  EXPECT_EQ(NamesOfType(1).back(), u"uid_2");

  // One entity from before the refill and one refilled entity, so removal is checked in both parts
  // of the order.
  ASSERT_TRUE(world.Remove(world.FindByUid(4)));
  ASSERT_TRUE(world.Remove(world.FindByUid(1)));
  // A default-constructed entity that was never added, so Remove must reject it rather than touch
  // the order.
  ZyEntity outsider;
  EXPECT_FALSE(world.Remove(&outsider)) << "not in the database";
  walked.clear();
  world.ForEach([&walked](ZyEntity& e) { walked.push_back(e.Uid()); });
  EXPECT_EQ(walked, (std::vector<uint32_t>{2, 6, 8, 10, 3, 5, 7, 9}));
  EXPECT_EQ(world.Count(), 8u);
  // Smallest free uid each time: 1 and 4 were just freed. Uids 1 to 10 are then all taken, so the
  // third Add gets 11.
  EXPECT_EQ(Add()->Uid(), 1u);
  EXPECT_EQ(Add()->Uid(), 4u);
  EXPECT_EQ(Add()->Uid(), 11u);
}

// Once a quarter of the walk order is holes, the order closes them rather
// than grow; both walks keep their order and the physics walk pairs every
// entity with its own motion.
TEST_F(EntityWorldTest, RefillingPastTheOrderSizeKeepsBothWalkOrders) {
  std::vector<ZyEntity*> added;
  for (int i = 0; i < 64; ++i) added.push_back(Add());
  // Removes uids 1, 3, ..., 31: 16 holes among 64 slots, exactly a quarter.
  for (size_t i = 0; i < 32; i += 2) ASSERT_TRUE(world.Remove(added[i]));
  // The first 16 Adds take the freed odd uids 1 to 31 in ascending order, and the remaining 24
  // take 65 to 88.
  for (int i = 0; i < 40; ++i) Add();
  std::vector<uint32_t> expected;
  // Survivors in their original order: the even uids up to 32, then every uid from 33 to 64.
  for (uint32_t uid = 2; uid <= 64; ++uid) {
    if (uid > 32 || uid % 2 == 0) expected.push_back(uid);
  }
  for (uint32_t uid = 1; uid < 32; uid += 2) expected.push_back(uid);  // refilled first
  for (uint32_t uid = 65; uid <= 88; ++uid) expected.push_back(uid);
  std::vector<uint32_t> walked;
  std::vector<const ZyEntityMotion*> motions, aheads;
  // The motion handed to the callback must alias the entity's own body and matrix, and ahead is
  // the next visit's motion or null on the last visit.
  world.ForEachMotion(1, [&](ZyEntity& e, ZyEntityMotion& motion, const ZyEntityMotion* ahead) {
    walked.push_back(e.Uid());
    EXPECT_EQ(&motion.body, &e.body) << e.Uid();
    EXPECT_EQ(&motion.matrix, &e.Matrix()) << e.Uid();
    motions.push_back(&motion);
    aheads.push_back(ahead);
  });
  EXPECT_EQ(walked, expected);
  // Shifting motions left by one and appending null gives, at each index, what ahead should have
  // been.
  motions.erase(motions.begin());
  motions.push_back(nullptr);
  EXPECT_EQ(aheads, motions) << "each visit sees the next motion";
  std::vector<uint32_t> newest_first;
  for (ZyEntity* e : world.EntitiesOfType(1)) newest_first.push_back(e->Uid());
  // The type listing is exactly the walk order reversed.
  EXPECT_EQ(newest_first, std::vector<uint32_t>(expected.rbegin(), expected.rend()));
  // Removing goes by where each entity now stands in the order.
  for (uint32_t uid = 1; uid < 32; uid += 2) ASSERT_TRUE(world.Remove(world.FindByUid(uid)));
  // std::erase_if drops the odd uids below 32, the entities just removed, from the expectation.
  std::erase_if(expected, [](uint32_t uid) { return uid < 32 && uid % 2 == 1; });
  walked.clear();
  world.ForEach([&walked](ZyEntity& e) { walked.push_back(e.Uid()); });
  EXPECT_EQ(walked, expected);
}

// Duplicate names are allowed. FindByName returns the newest holder, compares case-sensitively,
// and falls back to the older holder once the newer one is removed.
TEST_F(EntityWorldTest, SameNamesCoexistAndTheNewestIsFoundFirst) {
  ZyEntity* older = Add(u"tank");
  ZyEntity* newer = Add(u"tank");
  EXPECT_EQ(world.FindByName(u"tank"), newer);
  EXPECT_EQ(world.FindByName(u"TANK"), nullptr) << "names compare exactly";
  world.Remove(newer);
  EXPECT_EQ(world.FindByName(u"tank"), older);
}

// plain also has puid 0, yet FindByPuid(0) still returns null, so 0 means "no puid". Removing an
// entity also removes its puid from the lookup.
TEST_F(EntityWorldTest, PuidZeroFindsNothing) {
  ZyEntity* plain = Add(u"plain");
  ZyEntity* shared = Add(u"shared", 7000);
  EXPECT_EQ(plain->Puid(), 0u);
  EXPECT_EQ(world.FindByPuid(0), nullptr);
  EXPECT_EQ(world.FindByPuid(7000), shared);
  world.Remove(shared);
  EXPECT_EQ(world.FindByPuid(7000), nullptr);
}

// Types 1 and 201 share a bucket of the type key; only exact types count.
TEST_F(EntityWorldTest, EntitiesOfATypeAreExactlyThatTypeNewestFirst) {
  // Insertion order first, 201, second, 2. The type-1 listing must skip both the bucket mate 201
  // and type 2, and give second before first.
  Add(u"first");
  Add(u"other bucket mate", 0, 201);
  Add(u"second");
  Add(u"menu model", 0, 2);
  EXPECT_EQ(NamesOfType(1), (std::vector<std::u16string>{u"second", u"first"}));
  EXPECT_EQ(NamesOfType(201), (std::vector<std::u16string>{u"other bucket mate"}));
}

// A braced initializer list evaluates left to right, so the calls in before run in the listed
// order. rich receives its property set through the first AddProperty before the missing-key cases
// run. bare never receives one: get and set report NoSet, and delete has its own NoSetDelete code.
TEST_F(EntityWorldTest, PropertyOperationsReportTheirResultCodes) {
  ZyEntity* bare = Add(u"bare");
  ZyEntity* rich = Add(u"rich");
  std::u16string value;
  struct Case {
    const char* what;
    int code;
    int expected;
  };
  const Case before[] = {
      {"get on no entity", world.GetProperty(nullptr, u"k", value), kPropertyNoEntity},
      {"set on no entity", world.SetProperty(nullptr, u"k", u"v"), kPropertyNoEntity},
      {"add on no entity", world.AddProperty(nullptr, u"k", u"v"), kPropertyNoEntity},
      {"get without properties", world.GetProperty(bare, u"k", value), kPropertyNoSet},
      {"set without properties", world.SetProperty(bare, u"k", u"v"), kPropertyNoSet},
      {"delete without properties", world.DeleteProperty(bare, u"k"), kPropertyNoSetDelete},
      {"first add", world.AddProperty(rich, u"colour", u"red"), kPropertyDone},
      {"second add replaces", world.AddProperty(rich, u"colour", u"blue"), kPropertyDone},
      {"set of a missing key", world.SetProperty(rich, u"size", u"9"), kPropertyNoKey},
      {"get of a missing key", world.GetProperty(rich, u"size", value), kPropertyNoKey},
      {"delete of a missing key", world.DeleteProperty(rich, u"size"), kPropertyNoKey},
  };
  for (const auto& c : before) EXPECT_EQ(c.code, c.expected) << c.what;
  // The second add replaced the value under the same key instead of adding another entry.
  EXPECT_EQ(rich->Properties()->Count(), 1u);
  EXPECT_EQ(world.GetProperty(rich, u"colour", value), kPropertyDone);
  EXPECT_EQ(value, u"blue");
  EXPECT_EQ(world.SetProperty(rich, u"colour", u"green"), kPropertyDone);
  EXPECT_EQ(world.DeleteProperty(rich, u"colour"), kPropertyDone);
  // After the delete the set still exists, so a get now reports NoKey, not NoSet.
  EXPECT_EQ(world.GetProperty(rich, u"colour", value), kPropertyNoKey);
}

// A record is an int32 count followed by that many key and value text pairs. Writing one entry
// must give back exactly the bytes the builder makes for it.
TEST(EntityPropertiesTest, RecordIsACountThenKeyValueStrings) {
  const RecordBytes bytes = RecordBytes().I32(2).Text(u"hp").Text(u"10").Text(u"team").Text(u"red");
  ZyProperties read;
  ASSERT_TRUE(testing::ReadRecord(read, bytes));
  EXPECT_EQ(*read.Get(u"hp"), u"10");
  EXPECT_EQ(*read.Get(u"team"), u"red");

  ZyProperties one;
  one.Add(u"hp", u"10");
  EXPECT_EQ(testing::WrittenBytes(one), RecordBytes().I32(1).Text(u"hp").Text(u"10").Str());
}

TEST(EntitySelfDeleteTest, DueOnceMoreThanTheLifetimeHasPassed) {
  struct Case {
    uint32_t start;
    uint32_t lifetime;
    uint32_t now;
    bool due;
  };
  // Elapsed time is now minus start in unsigned 32-bit arithmetic, so it stays correct across the
  // wrap. The entity is due only when elapsed is strictly greater than a nonzero lifetime.
  const Case cases[] = {
      {1000, 0, UINT32_MAX, false},     // lifetime 0: never
      {1000, 100, 1100, false},         // exactly the lifetime is not past it
      {1000, 100, 1101, true},
      {UINT32_MAX - 50, 100, 40, false},  // 91 ms across the clock's wrap
      {UINT32_MAX - 50, 100, 60, true},   // 111 ms
  };
  for (const auto& c : cases) {
    // A fresh entity per case keeps one case's fields from leaking into the next.
    ZyEntity entity;
    entity.selfDeleteStartMs = c.start;
    entity.selfDeleteLifetimeMs = c.lifetime;
    EXPECT_EQ(entity.SelfDeleteDue(c.now), c.due) << c.start << " + " << c.lifetime << " at " << c.now;
  }
}

TEST_F(EntityWorldTest, SelfDeletionRemovesOnlyExpiredEntitiesOfTypeOne) {
  // Uids: never is 1, expiring is 2, other type is 3. never keeps the default lifetime.
  Add(u"never");
  ZyEntity* expiring = Add(u"expiring");
  expiring->selfDeleteStartMs = 1000;
  expiring->selfDeleteLifetimeMs = 100;
  ZyEntity* other_type = Add(u"other type", 0, 2);
  other_type->selfDeleteLifetimeMs = 1;

  // DeleteExpired returns how many entities it removed. At 1100 the elapsed time only equals the
  // lifetime, so nothing goes.
  EXPECT_EQ(world.DeleteExpired(1100), 0u);
  EXPECT_EQ(world.DeleteExpired(1101), 1u);
  EXPECT_EQ(world.FindByName(u"expiring"), nullptr);
  EXPECT_NE(world.FindByName(u"never"), nullptr);
  EXPECT_NE(world.FindByName(u"other type"), nullptr) << "only entities of type 1 self-delete";
  EXPECT_EQ(Add(u"next")->Uid(), 2u) << "the deleted entity's uid is free again";
}

// Observers see every removal while the entity still exists, whichever way
// it goes; a removed observer sees no more.
TEST_F(EntityWorldTest, RemoveObserversSeeEachRemovedEntityBeforeItGoes) {
  std::vector<std::u16string> seen;
  // The returned id is the handle RemoveRemoveObserver takes later. The observer checks that the
  // entity is still in the world while it is told about it.
  const uint32_t id = world.AddRemoveObserver([&seen, this](ZyEntity& entity) {
    EXPECT_TRUE(world.Contains(&entity));
    seen.push_back(entity.Name());
  });
  ZyEntity* a = Add(u"a");
  ZyEntity* expiring = Add(u"expiring");
  expiring->selfDeleteLifetimeMs = 1;
  Add(u"b");
  Add(u"c");
  ZyEntity stranger(u"stranger");
  // A rejected removal does not reach the observer.
  EXPECT_FALSE(world.Remove(&stranger));
  EXPECT_TRUE(world.Remove(a));
  EXPECT_EQ(world.DeleteExpired(10), 1u);
  world.RemoveAll();
  // One name per path: Remove, DeleteExpired, then RemoveAll in insertion order for b and c.
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"a", u"expiring", u"b", u"c"}));
  world.RemoveRemoveObserver(id);
  world.Remove(Add(u"d"));
  EXPECT_EQ(seen.size(), 4u);
}

// A visual with a root node "hull" holding a mesh and a node "turret" linked
// below it, 2 units up.
std::unique_ptr<ZyVisual> Tank(std::u16string name, float size) {
  auto visual = std::make_unique<ZyVisual>(name);
  auto hull = std::make_unique<ZyNode>();
  hull->Frame().name = u"hull";
  auto mesh = std::make_shared<CZyMesh>();
  hull->SetMesh(mesh);
  visual->AppendNode(std::move(hull));
  auto turret = std::make_unique<ZyNode>();
  turret->Frame().name = u"turret";
  turret->Frame().baseName = u"hull";
  turret->Frame().matrix = TranslationMatrix({0, 2, 0});
  visual->AppendNode(std::move(turret));
  visual->bounds = ZyBox({-size, -size, -size}, {size, size, size});
  return visual;
}

class BoundVisualsTest : public ::testing::Test {
 protected:
  // Half size is 1 plus the number of visuals already made, so the first tank is 1, the second 2,
  // and so on. When parent is given, node must name an existing node of the parent instance,
  // because the FindNode result is dereferenced. The entity binds a fresh instance made from the
  // database visual, never the database visual itself.
  ZyBoundVisual& BindTank(std::u16string name, Attachment kind = Attachment::kNone,
                          ZyBoundVisual* parent = nullptr, std::u16string_view node = {}) {
    const float size = 1.0f + static_cast<float>(source.size());
    source.push_back(visuals.AddVisual(Tank(std::move(name), size)));
    ZyFrame* link = parent ? &parent->instance->FindNode(node)->Frame() : nullptr;
    return entity.Bind(MakeVisualInstance(*source.back()), kind, link,
                       parent ? parent->instance.get() : nullptr);
  }
  std::vector<std::u16string> BoundNames() const {
    std::vector<std::u16string> names;
    for (const auto& bound : entity.Visuals()) names.push_back(bound.instance->Name());
    return names;
  }

  // Owns the source visuals. source keeps the pointers AddVisual returned, one per BindTank call
  // in call order.
  ZyVisualDB visuals;
  std::vector<ZyVisual*> source;
  ZyEntity entity{u"e"};
};

// The instance is a separate object that shares the mesh pointer, and its node reports IsShared.
// Its turret is relinked to the instance's own hull. FindVisual ignores case, unlike the world's
// FindByName.
TEST_F(BoundVisualsTest, InstancesShareMeshesAndKeepTheirOwnLinks) {
  ZyBoundVisual& bound = BindTank(u"Tank");
  const ZyVisual& copy = *bound.instance;
  EXPECT_NE(&copy, source[0]);
  EXPECT_EQ(copy.Name(), u"Tank");
  EXPECT_EQ(copy.NodeAt(0)->Mesh(), source[0]->NodeAt(0)->Mesh()) << "meshes are shared";
  EXPECT_TRUE(copy.NodeAt(0)->IsShared());
  EXPECT_EQ(copy.NodeAt(1)->Frame().Parent(), &copy.NodeAt(0)->Frame())
      << "the turret hangs from the instance's hull, not the database's";
  EXPECT_EQ(entity.FindVisual(u"TANK"), &bound) << "bound visuals are found in any case";
}

// Trace: Small adds ±1 and Large adds ±2, so the union spans -2 to 2. Removing Large recomputes
// the bounds down to Small's ±1.
TEST_F(BoundVisualsTest, BoundsAreTheUnionOfTheBoundInstances) {
  EXPECT_FALSE(entity.HasBounds());
  BindTank(u"Small");  // half size 1
  BindTank(u"Large");  // half size 2
  ASSERT_TRUE(entity.HasBounds());
  EXPECT_EQ(entity.Bounds().min.x, -2.0f);
  EXPECT_EQ(entity.Bounds().max.z, 2.0f);
  entity.RemoveVisualsIf([](const ZyBoundVisual& b) { return b.instance->Name() == u"Large"; });
  EXPECT_EQ(entity.Bounds().max.z, 1.0f) << "bounds shrink when a visual goes";
}

// Gun hangs from Body's turret and Scope from Gun's turret. Removing Body takes the whole chain,
// so the count is 3, while Flag hangs from nothing and stays.
TEST_F(BoundVisualsTest, RemovingAVisualTakesWhatHangsFromItAlong) {
  BindTank(u"Body");
  BindTank(u"Gun", Attachment::kNode, &entity.Visuals()[0], u"turret");
  BindTank(u"Scope", Attachment::kNode, &entity.Visuals()[1], u"turret");
  BindTank(u"Flag");
  EXPECT_EQ(entity.RemoveVisualsIf([](const ZyBoundVisual& b) { return b.instance->Name() == u"Body"; }),
            3u);
  EXPECT_EQ(BoundNames(), std::vector<std::u16string>{u"Flag"});
}

TEST_F(BoundVisualsTest, MovedAttachmentsHangFromTheTargetNode) {
  BindTank(u"Left");
  BindTank(u"Right");
  // Bound as a camera attachment, yet linked to Left's turret. The move below matches on the link
  // frame alone.
  BindTank(u"Sword", Attachment::kCamera, &entity.Visuals()[0], u"turret");
  ZyBoundVisual& left = entity.Visuals()[0];
  ZyBoundVisual& right = entity.Visuals()[1];
  ZyFrame* target = &right.instance->FindNode(u"hull")->Frame();
  // Relinks every visual whose link frame is Left's turret: here only Sword. The call returns the
  // count moved and turns the attachment into a node attachment on the target.
  EXPECT_EQ(entity.MoveAttachments(&left.instance->FindNode(u"turret")->Frame(), target,
                                   right.instance.get()),
            1u);
  const ZyBoundVisual& sword = entity.Visuals()[2];
  EXPECT_EQ(sword.attachment, Attachment::kNode);
  EXPECT_EQ(sword.linkFrame, target);
  EXPECT_EQ(sword.linkVisual, right.instance.get());
  // Left and Right have null link frames, but a null source frame still matches none of them.
  EXPECT_EQ(entity.MoveAttachments(nullptr, target, right.instance.get()), 0u)
      << "unattached instances are not 'attached to nothing'";
}

// Trace: the entity sits at x=100. Body's hull lands there and its turret 2 up. Gun's hull sits on
// Body's turret at y=2, with Gun's turret 2 above at y=4. Hud, as a camera attachment, takes the
// camera matrix and ignores the entity's translation.
TEST_F(BoundVisualsTest, WorldMatricesStackNodeAttachmentAndBase) {
  entity.Matrix() = TranslationMatrix({100, 0, 0});
  BindTank(u"Body");
  BindTank(u"Gun", Attachment::kNode, &entity.Visuals()[0], u"turret");
  BindTank(u"Hud", Attachment::kCamera);
  const Matrix4 camera = TranslationMatrix({0, 0, -50});
  // Fills worldMatrix on every node of every bound instance. Reading positions before this call
  // would not reflect the matrices set above.
  UpdateVisualWorldMatrices(entity, camera);
  auto position = [this](size_t visual, size_t node) {
    return MatrixPosition(entity.Visuals()[visual].instance->NodeAt(node)->worldMatrix);
  };
  struct Case {
    const char* what;
    Point3 actual;
    Point3 expected;
  };
  const Case cases[] = {
      {"body hull at the entity", position(0, 0), {100, 0, 0}},
      {"body turret 2 up", position(0, 1), {100, 2, 0}},
      {"gun hull on the body's turret", position(1, 0), {100, 2, 0}},
      {"gun turret 2 above that", position(1, 1), {100, 4, 0}},
      {"hud at the camera", position(2, 0), {0, 0, -50}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.actual.x, c.expected.x) << c.what;
    EXPECT_EQ(c.actual.y, c.expected.y) << c.what;
    EXPECT_EQ(c.actual.z, c.expected.z) << c.what;
  }
}

// SetPosition also sets previousPosition to the new point and zeroes velocity, so the next step
// sees no motion from the jump.
TEST_F(EntityWorldTest, SettingAPositionForgetsTheMotion) {
  ZyEntity* e = Add(u"mover");
  e->body.velocity = {1, 2, 3};
  e->SetPosition({5, 6, 7});
  EXPECT_EQ(e->Position(), (Vector3{5, 6, 7}));
  EXPECT_EQ(e->body.previousPosition, (Vector3{5, 6, 7}));
  EXPECT_EQ(e->body.velocity, (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace zy
