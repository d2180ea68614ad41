// Bucket arithmetic and insertion. Bucket numbers are computed in 64 bits
// (nine times a GL texture name does not fit in 32) and brought into range
// with a modulo that stays non-negative, so no input can index outside the
// bucket arrays.
#include "render/frame/render_queue.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zy {

int OpaqueBucket(int hint, uint32_t slot0_texture, int node_counter, int blend_mode) {
  if (hint >= 2) return std::min(hint, kRenderBuckets - 1);
  const int64_t base = hint == 1 ? kRenderBuckets - 1 : 1000;
  // Example: hint 0, texture 200, node counter 0 and blend 0 give 1000 - 1800 = -800, which the
  // modulo brings to 200. Texture 3 with node counter 2 gives 971, unchanged.
  int64_t bucket = base - 9 * int64_t(slot0_texture) - node_counter - blend_mode;
  // The double modulo keeps negative values in 0..base-1, where % alone would leave them negative.
  if (bucket < 0 || bucket >= kRenderBuckets) bucket = ((bucket % base) + base) % base;
  return int(bucket);
}

std::optional<int> TransparentBucket(float distance, float bucket_depth) {
  // Example: distance 12.3 with depth 5 gives bucket 2, and a negative distance goes to bucket 0.
  const double bucket = std::trunc(double(distance) / double(bucket_depth));
  if (!(bucket < kRenderBuckets)) return std::nullopt;  // beyond the last, infinite or NaN
  return bucket < 0 ? 0 : int(bucket);
}

size_t RenderQueue::MeshInBucketHash::operator()(const MeshInBucket& key) const {
  return std::hash<const void*>()(key.mesh) ^ (size_t(key.bucket) * 0x9E3779B97F4A7C15ull);
}

RenderQueue::RenderQueue(float bucket_depth)
    : m_bucketDepth(bucket_depth > 0.0f ? bucket_depth : 5.0f) {
  m_lastOfMesh.reserve(8192);
}

bool RenderQueue::Add(RenderItem& item, uint32_t slot0_texture, int node_counter) {
  if (item.Opaque()) {
    AddOpaque(item, slot0_texture, node_counter);
  } else if (!AddTransparent(item)) {
    // Dropped transparent items are not counted in Size.
    return false;
  }
  ++m_size;
  return true;
}

void RenderQueue::AddOpaque(RenderItem& item, uint32_t slot0_texture, int node_counter) {
  const int number =
      OpaqueBucket(item.renderOrderHint, slot0_texture, node_counter, item.blendMode);
  Bucket& bucket = m_opaque[size_t(number)];
  // Hinted items are kept in rising distance, each placed before the first strictly farther one,
  // so equal distances keep queueing order. ForEachOpaque then visits them far to near.
  if (item.renderOrderHint >= 2) {
    RenderItem* farther = bucket.first;
    while (farther && !(farther->distance > item.distance)) farther = farther->next;
    InsertBefore(bucket, farther, item);
    return;
  }
  // A later item of a mesh goes right after that mesh's last item in this bucket, so its instances
  // stay together. A mesh new to the bucket is appended at the end.
  RenderItem*& last_of_mesh = m_lastOfMesh[MeshInBucket{item.mesh, number}];
  if (last_of_mesh) {
    InsertAfter(bucket, *last_of_mesh, item);
  } else {
    InsertBefore(bucket, nullptr, item);
  }
  last_of_mesh = &item;
}

bool RenderQueue::AddTransparent(RenderItem& item) {
  const std::optional<int> number = TransparentBucket(item.distance, m_bucketDepth);
  if (!number) return false;
  Bucket& bucket = m_transparent[size_t(*number)];
  // The list runs farthest to nearest: the item goes before the first strictly nearer one, after
  // any of equal distance.
  RenderItem* nearer = bucket.first;
  while (nearer && !(nearer->distance < item.distance)) nearer = nearer->next;
  InsertBefore(bucket, nearer, item);
  return true;
}

void RenderQueue::InsertBefore(Bucket& bucket, RenderItem* before, RenderItem& item) {
  item.next = before;
  item.previous = before ? before->previous : bucket.last;
  if (item.previous) {
    item.previous->next = &item;
  } else {
    bucket.first = &item;
  }
  if (before) {
    before->previous = &item;
  } else {
    bucket.last = &item;
  }
}

void RenderQueue::InsertAfter(Bucket& bucket, RenderItem& after, RenderItem& item) {
  InsertBefore(bucket, after.next, item);
}

void RenderQueue::Clear() {
  // Only the bucket heads and the mesh map are reset. InsertBefore rewrites both links of an item
  // when it is next queued.
  m_opaque.fill({});
  m_transparent.fill({});
  m_lastOfMesh.clear();
  m_size = 0;
}

}  // namespace zy
