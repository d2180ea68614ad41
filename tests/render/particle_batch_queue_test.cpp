// A particle copy in the frame: updated for the view's camera, its batch
// queued once at the identity in the pass its blend mode picks, its
// distance measured from the batch's reference point; nothing queued when
// no particle is alive.
#include "render/particles/particle_batch_queue.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "render/frame/scene_queue.hpp"
#include "scene/particles/particle_system_db.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

using testing::At;

TEST(ParticleBatchQueue, QueuesTheLiveBatchInItsBlendPass) {
  testing::QueueRig rig;
  rig.scene.SetView(ViewFromCamera(At(0, 0, 0)));
  ZyParticleSystemDB db;
  auto system = std::make_unique<ZyParticleSystem>();
  system->settings.name = u"Glow";
  system->settings.blendMode = kBlendModeAdd;
  system->keys = std::make_shared<ParticleKeyTable>(ParticleKeyTable{{0, {}}, {100, {}}});
  system->BuildSprites(db.Random());
  ParticleSystemList list;
  list.push_back(std::move(system));
  db.Replace(std::move(list));
  auto copy = db.MakeCopy(u"Glow", 0);
  copy->SetEmitterMatrix(At(0, 0, -20));

  EXPECT_EQ(DrawParticleCopy(rig.scene, *copy, db, 0), 0);  // nothing due yet
  EXPECT_EQ(rig.queue.Size(), 0u);
  EXPECT_EQ(DrawParticleCopy(rig.scene, *copy, db, 1), 1);
  std::vector<const RenderItem*> transparent;
  rig.queue.ForEachTransparent([&](const RenderItem& item) { transparent.push_back(&item); });
  ASSERT_EQ(transparent.size(), 1u);
  EXPECT_EQ(transparent[0]->mesh, copy->Batch());
  EXPECT_EQ(transparent[0]->world, kIdentity16);
  EXPECT_FLOAT_EQ(transparent[0]->distance, 20.0f);
  EXPECT_EQ(copy->Batch()->vertices[2], -20.0f);  // world space
}

}  // namespace
}  // namespace zy
