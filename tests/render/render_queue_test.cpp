// The render queues: bucket arithmetic (including values that would index
// outside the buckets), the order each pass walks, and the item pool cap.
#include "render/frame/render_queue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "render/frame/render_item_pool.hpp"
#include "scene_test_support.hpp"

namespace zy {
namespace {

// Inputs to OpaqueBucket and the expected bucket. A bucket of -1 means only the range is checked.
struct OpaqueCase {
  int hint;
  uint32_t texture;
  int nodeCounter;
  int blend;
  int bucket;
};

TEST(OpaqueBucketTest, HintsTexturesNodeCountersAndNegativeWrap) {
  const OpaqueCase cases[] = {
      {0, 0, 0, 0, 1000},
      {1, 0, 0, 0, 1999},
      {0, 10, 3, 0, 907},    // 1000 - 90 - 3
      {0, 10, 3, 4, 903},    // BLT items count their blend mode
      {0, 112, 0, 0, 992},   // -8 taken modulo 1000
      {0, 1000, 0, 1, 999},  // -8001 modulo 1000 stays non-negative
      {1, 300, 0, 0, 1298},  // 1999 - 2700 = -701, modulo 1999
      {-3, 0, 0, 0, 1000},   // a negative hint counts as 0
      {2, 50, 7, 0, 2},      // hints 2 and up name the bucket
      {1999, 0, 0, 0, 1999},
      {2500, 0, 0, 0, 1999},                                // beyond the last bucket: the last one
      {0, std::numeric_limits<uint32_t>::max(), 0, 0, -1},  // in range, whatever it is
  };
  for (const OpaqueCase& c : cases) {
    // For example, hint 0 with texture 10, node counter 3 and no blend gives 1000 - 90 - 3 = 907,
    // as in the table.
    const int bucket = OpaqueBucket(c.hint, c.texture, c.nodeCounter, c.blend);
    if (c.bucket >= 0) {
      EXPECT_EQ(bucket, c.bucket) << c.hint << " " << c.texture;
    }
    // Whatever the inputs, the bucket must index inside the bucket array.
    EXPECT_GE(bucket, 0);
    EXPECT_LT(bucket, kRenderBuckets);
  }
}

// The bucket is the distance over the bucket depth, truncated: 4.99 / 5 gives 0 and 9999 / 5 gives
// 1999. 10000 would be bucket 2000, past the last one, so it is dropped, as are NaN and infinity.
// Negative distances land in bucket 0.
TEST(TransparentBucketTest, DistanceOverBucketDepthAndDroppedBeyondTheLast) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float distance;
    std::optional<int> bucket;
  } cases[] = {{0.0f, 0},
               {4.99f, 0},
               {5.0f, 1},
               {9999.0f, 1999},
               {10000.0f, std::nullopt},
               {10005.0f, std::nullopt},
               {nan, std::nullopt},
               {inf, std::nullopt},
               {-3.0f, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TransparentBucket(c.distance, 5.0f), c.bucket) << c.distance;
  }
}

// Item takes an item from the pool and fills in the fields the queue sorts by. The order helpers
// record what each pass visits.
class RenderQueueTest : public ::testing::Test {
 protected:
  RenderItem& Item(CZyMesh* mesh, float distance, int blend, int hint = 0) {
    RenderItem* item = pool.Acquire();
    item->mesh = mesh;
    item->distance = distance;
    item->blendMode = blend;
    item->renderOrderHint = hint;
    return *item;
  }
  std::vector<float> TransparentOrder() const {
    std::vector<float> order;
    queue.ForEachTransparent([&](const RenderItem& item) { order.push_back(item.distance); });
    return order;
  }
  std::vector<const RenderItem*> OpaqueOrder() const {
    std::vector<const RenderItem*> order;
    queue.ForEachOpaque([&](const RenderItem& item) { order.push_back(&item); });
    return order;
  }

  RenderItemPool pool;
  RenderQueue queue;
  CZyMesh a, b;
};

TEST_F(RenderQueueTest, TransparentPassDrawsFarToNear) {
  // Blend mode 1 sends every item to the transparent queue, and the pass visits them in falling
  // distance whatever order they were added in.
  for (float d : {12.0f, 3.0f, 7.5f, 11.0f, 4000.0f, 14.0f, 10.0f}) {
    EXPECT_TRUE(queue.Add(Item(&a, d, 1), 0, 0));
  }
  EXPECT_EQ(TransparentOrder(), (std::vector<float>{4000, 14, 12, 11, 10, 7.5f, 3}));
}

TEST_F(RenderQueueTest, TransparentItemBeyondTheLastBucketIsNotDrawn) {
  // A refused item is not counted in Size.
  EXPECT_FALSE(queue.Add(Item(&a, 10005.0f, 2), 0, 0));
  EXPECT_TRUE(queue.Add(Item(&a, 9999.0f, 2), 0, 0));
  EXPECT_EQ(TransparentOrder(), (std::vector<float>{9999.0f}));
  EXPECT_EQ(queue.Size(), 1u);
}

// Hint 0: instances of one mesh are filed next to each other; the pass
// walks each bucket from its last item to its first.
TEST_F(RenderQueueTest, OpaqueInstancesOfOneMeshSitTogether) {
  RenderItem& a1 = Item(&a, 1, 0);
  RenderItem& b1 = Item(&b, 2, 0);
  RenderItem& a2 = Item(&a, 3, 0);
  RenderItem& b2 = Item(&b, 4, 0);
  for (RenderItem* item : {&a1, &b1, &a2, &b2}) queue.Add(*item, 0, 0);
  // a2 is filed beside a1 rather than after b1, so the reverse walk gives b2, b1, a2, a1 instead
  // of b2, a2, b1, a1.
  EXPECT_EQ(OpaqueOrder(), (std::vector<const RenderItem*>{&b2, &b1, &a2, &a1}));
}

TEST_F(RenderQueueTest, HintedOpaqueItemsSortByDistanceAndBucket) {
  RenderItem& near3 = Item(&a, 1, 0, 3);
  RenderItem& far2 = Item(&a, 9, 4, 2);
  RenderItem& near2 = Item(&b, 2, 0, 2);
  RenderItem& mid2 = Item(&b, 5, 0, 2);
  for (RenderItem* item : {&near3, &far2, &near2, &mid2}) queue.Add(*item, 0, 0);
  // Hints 2 and 3 name buckets 2 and 3. Bucket 2 is walked first, farthest first (9, 5, 2), then
  // the item in bucket 3.
  EXPECT_EQ(OpaqueOrder(), (std::vector<const RenderItem*>{&far2, &mid2, &near2, &near3}));
}

TEST_F(RenderQueueTest, ClearEmptiesBothQueues) {
  queue.Add(Item(&a, 1, 0), 0, 0);
  queue.Add(Item(&a, 1, 1), 0, 0);
  // Clear empties both queues at once.
  queue.Clear();
  EXPECT_EQ(queue.Size(), 0u);
  EXPECT_TRUE(OpaqueOrder().empty());
  EXPECT_TRUE(TransparentOrder().empty());
  // The grouping memory went with it: a new item of the mesh is appended.
  RenderItem& again = Item(&a, 1, 0);
  queue.Add(again, 0, 0);
  EXPECT_EQ(OpaqueOrder(), (std::vector<const RenderItem*>{&again}));
}

TEST(RenderItemPoolTest, HandsOutSevenThousandItemsPerFrame) {
  RenderItemPool pool;
  // Exactly kCapacity items are handed out before Acquire returns null. Reset makes items
  // available again.
  for (size_t i = 0; i < RenderItemPool::kCapacity; ++i) ASSERT_NE(pool.Acquire(), nullptr);
  EXPECT_EQ(pool.Acquire(), nullptr);
  pool.Reset();
  EXPECT_NE(pool.Acquire(), nullptr);
}

TEST(SceneQueueCapTest, MeshesBeyondTheCapAreNotQueuedThatFrame) {
  testing::RenderLog log;
  testing::QueueRig rig;
  auto mesh = testing::OneTriangleMesh();
  int queued = 0;
  // 7005 meshes, each one unit farther away. Only the first 7000 are queued.
  for (int i = 0; i < 7005; ++i) {
    queued += rig.scene.QueueMesh(*mesh, testing::At(0, 0, -float(i)));
  }
  EXPECT_EQ(queued, 7000);
  EXPECT_EQ(rig.queue.Size(), 7000u);
  int full_lines = 0;
  for (const auto& line : log.Lines()) full_lines += line.starts_with(u"Render queue full");
  // A full queue is logged once per frame, not once for each mesh turned away.
  EXPECT_EQ(full_lines, 1);
}

}  // namespace
}  // namespace zy
