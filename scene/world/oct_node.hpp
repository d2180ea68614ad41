// The octree's nodes: a branch has eight children, a leaf holds the
// triangles of the static geometry that touch its box and the identifiers
// of the world objects whose regions touch it. Children are indexed
// [x][y][z] as 4x + 2y + z, 0 being the lower half of an axis; the record
// lists them in that order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/file_io.hpp"
#include "scene/records/box.hpp"

namespace zy {

struct OctTriangle {
  int32_t owner = 0;
  std::array<Point3, 3> vertex{};
};

struct OctNode {
  static constexpr size_t ChildIndex(int x, int y, int z) { return size_t(4 * x + 2 * y + z); }
  bool IsLeaf() const { return !children; }

  ZyBox box;
  Point3 half;  // half the box size per axis
  std::unique_ptr<std::array<OctNode, 8>> children;
  std::vector<OctTriangle> triangles;  // leaves only
  std::vector<int32_t> objects;        // leaves only, no duplicates
  // A leaf whose split was refused (nothing would be separated) tries again
  // only once it holds this many triangles; not stored.
  size_t splitRetryAt = 0;
};

// Node records nested deeper than this are refused, and no leaf deeper
// than this is split.
inline constexpr int kOctMaxDepth = 32;

// The node record of `node` and its subtree.
bool WriteOctNode(ZyFileIO& file, OctNode& node);
// Reads a node record and its subtree into an empty `node` (`depth` 0 for
// the root); false for a cut, over-deep or damaged record.
bool ReadOctNode(ZyFileIO& file, OctNode& node, int depth);

bool IsFiniteBox(const ZyBox& box);

}  // namespace zy
