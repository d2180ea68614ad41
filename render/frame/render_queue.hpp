// The two queues a frame draws from, 2000 buckets each. Opaque items are
// grouped by texture and mesh (the bucket number comes from the slot-0
// texture name and the node counter; one mesh's instances sit together);
// transparent items are sorted far to near by 5-unit distance buckets and by
// distance inside a bucket. Buckets are intrusive lists over pooled items.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "render/frame/render_item.hpp"

namespace zy {

inline constexpr int kRenderBuckets = 2000;

// Hint 2 or more: that bucket (at most the last one). Hint 0 or 1: B - 9 x
// texture - node counter - blend mode with B = 1000 or 1999, a negative
// value taken modulo B into 0..B-1.
int OpaqueBucket(int hint, uint32_t slot0_texture, int node_counter, int blend_mode);
// The distance divided by the bucket depth, truncated; nullopt (dropped)
// beyond the last bucket and for a distance that is not a number.
std::optional<int> TransparentBucket(float distance, float bucket_depth);

class RenderQueue {
 public:
  explicit RenderQueue(float bucket_depth = 5.0f);
  virtual ~RenderQueue() = default;
  RenderQueue(const RenderQueue&) = delete;
  RenderQueue& operator=(const RenderQueue&) = delete;

  // Files the item by its blend mode; false when it was dropped.
  bool Add(RenderItem& item, uint32_t slot0_texture, int node_counter);
  void Clear();
  size_t Size() const { return m_size; }
  float BucketDepth() const { return m_bucketDepth; }

  // Buckets 0 to 1999, each from its last item to its first.
  template <typename Visit>
  void ForEachOpaque(Visit&& visit) const {
    for (const Bucket& bucket : m_opaque) {
      for (RenderItem* item = bucket.last; item; item = item->previous) visit(*item);
    }
  }
  // Buckets 1999 down to 0, each from its first item to its last: far to near.
  template <typename Visit>
  void ForEachTransparent(Visit&& visit) const {
    for (auto bucket = m_transparent.rbegin(); bucket != m_transparent.rend(); ++bucket) {
      for (RenderItem* item = bucket->first; item; item = item->next) visit(*item);
    }
  }

 private:
  struct Bucket {
    RenderItem* first = nullptr;
    RenderItem* last = nullptr;
  };
  struct MeshInBucket {
    const CZyMesh* mesh;
    int bucket;
    bool operator==(const MeshInBucket&) const = default;
  };
  struct MeshInBucketHash {
    size_t operator()(const MeshInBucket& key) const;
  };

  void AddOpaque(RenderItem& item, uint32_t slot0_texture, int node_counter);
  bool AddTransparent(RenderItem& item);
  // `before` null: append.
  static void InsertBefore(Bucket& bucket, RenderItem* before, RenderItem& item);
  static void InsertAfter(Bucket& bucket, RenderItem& after, RenderItem& item);

  float m_bucketDepth;
  std::array<Bucket, kRenderBuckets> m_opaque{};
  std::array<Bucket, kRenderBuckets> m_transparent{};
  // The item of a mesh queued last in an opaque bucket, so the next
  // instance of that mesh goes right after it.
  std::unordered_map<MeshInBucket, RenderItem*, MeshInBucketHash> m_lastOfMesh;
  size_t m_size = 0;
};

}  // namespace zy
