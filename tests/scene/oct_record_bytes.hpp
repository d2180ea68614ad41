// Hand-built bytes of octree and navigation graph records for the octree
// tests: a tree made with half size s has its root split into eight leaves.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/record_bytes.hpp"

namespace zy::testing {

struct OctTriangleFixture {
  int32_t owner;
  std::array<float, 9> corners;
};

struct OctLeafFixture {
  std::vector<OctTriangleFixture> triangles;
  std::vector<int32_t> objects;
};

inline RecordBytes OctTreeHead(float s, float minimum_node_size = 5.0f, int32_t version = 2) {
  return RecordBytes()
      .I32(version)
      .Append(BoxRecord({-s, -s, -s}, {s, s, s}))
      .I32(200)
      .F32(minimum_node_size)
      .F32(0.5f)
      .I32(0);
}

inline RecordBytes OctNodeHead(int32_t kind, std::array<float, 3> min, float size) {
  const float half = size / 2.0f;
  return RecordBytes()
      .I32(kind)
      .Append(BoxRecord(min, {min[0] + size, min[1] + size, min[2] + size}))
      .Floats({half, half, half});
}

inline RecordBytes OctLeafRecord(std::array<float, 3> min, float size,
                                 const OctLeafFixture& leaf = {}) {
  RecordBytes b = OctNodeHead(1, min, size);
  b.I32(static_cast<int32_t>(leaf.objects.size())).I32(static_cast<int32_t>(leaf.triangles.size()));
  for (const auto& t : leaf.triangles) b.I32(t.owner).Floats(t.corners);
  for (int32_t id : leaf.objects) b.I32(id);
  return b;
}

// The root of a tree of half size s, split once; `leaves` in child order.
inline RecordBytes OctSplitRootRecord(float s, const std::array<OctLeafFixture, 8>& leaves = {}) {
  RecordBytes b = OctNodeHead(0, {-s, -s, -s}, 2 * s);
  for (int i = 0; i < 8; ++i) {
    const std::array<float, 3> min = {-s + s * float(i / 4), -s + s * float((i / 2) % 2),
                                      -s + s * float(i % 2)};
    b.Append(OctLeafRecord(min, s, leaves[size_t(i)]));
  }
  return b;
}

struct NavNodeFixture {
  int32_t uid;
  std::array<float, 3> position;
  std::u16string name;
  std::vector<std::pair<int32_t, float>> links;
};

inline RecordBytes NavNodeBytes(const NavNodeFixture& node, int32_t version = 2) {
  RecordBytes b;
  b.I32(version).I32(node.uid).Floats(node.position).Text(node.name);
  b.I32(static_cast<int32_t>(node.links.size()));
  for (const auto& [target, distance] : node.links) b.I32(target).F32(distance);
  return b;
}

// A graph record before its table: version, settings, nodes.
inline RecordBytes NavGraphHead(const std::vector<NavNodeFixture>& nodes, int32_t version = 2) {
  RecordBytes b;
  b.I32(version).I32(3).F32(1.5f).I32(20).I32(40).I32(static_cast<int32_t>(nodes.size()));
  for (const auto& node : nodes) b.Append(NavNodeBytes(node));
  return b;
}

inline std::vector<NavNodeFixture> TwoLinkedNavNodes() {
  return {{0, {1, 2, 3}, u"A", {{1, 2.5f}}}, {1, {4, 5, 6}, u"B", {{0, 2.5f}}}};
}

// Two linked nodes and their 1-byte table, -1 written as 255.
inline RecordBytes TwoNodeNavGraph() {
  return NavGraphHead(TwoLinkedNavNodes()).I32(1).I32(1).U8(0).U8(1).U8(255).U8(1);
}

}  // namespace zy::testing
