// ZyOctTree: creation, adding triangles and regions, splitting leaves and
// finding the leaf of a point.
#include "scene/world/oct_tree.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/world/oct_geometry.hpp"

namespace zy {
namespace {

// Each child covers one octant: its min corner is the parent's min plus half along every axis
// whose index is 1, and its half is halved. For a root of half 2000, child (1,0,1) runs from
// (0,-2000,0) to (2000,0,2000) with half 1000.
void MakeOctChildren(OctNode& node) {
  node.children = std::make_unique<std::array<OctNode, 8>>();
  const Point3 half = node.half;
  for (int x = 0; x < 2; ++x) {
    for (int y = 0; y < 2; ++y) {
      for (int z = 0; z < 2; ++z) {
        OctNode& child = (*node.children)[OctNode::ChildIndex(x, y, z)];
        const Point3 min = {node.box.min.x + float(x) * half.x, node.box.min.y + float(y) * half.y,
                            node.box.min.z + float(z) * half.z};
        child.box = ZyBox(min, {min.x + half.x, min.y + half.y, min.z + half.z});
        child.half = {half.x * 0.5f, half.y * 0.5f, half.z * 0.5f};
      }
    }
  }
}

// Splitting separates nothing when every child would get every triangle
// (a heap of triangles over the whole leaf): it would only copy them down.
bool SplitSeparatesTriangles(const OctNode& leaf) {
  // A throwaway node gets the children a split would make; the answer is true as soon as any
  // triangle's bounds miss any child.
  OctNode probe;
  probe.box = leaf.box;
  probe.half = leaf.half;
  MakeOctChildren(probe);
  for (const OctNode& child : *probe.children) {
    for (const OctTriangle& triangle : leaf.triangles) {
      if (!BoxesTouch(TriangleBounds(triangle), child.box)) return true;
    }
  }
  return false;
}

bool ListsObject(const std::vector<int32_t>& objects, int32_t id) {
  for (int32_t listed : objects) {
    if (listed == id) return true;
  }
  return false;
}

}  // namespace

// Example: half 2000 and bounds reaching x = 5000 double to 4000 and then 8000. A half of zero or
// less starts from the default.
std::optional<float> OctHalfSizeToHold(float half_size, const ZyBox& bounds) {
  if (!IsFiniteBox(bounds) || !std::isfinite(half_size)) return std::nullopt;
  float half = half_size > 0.0f ? half_size : ZyOctTree::kDefaultHalfSize;
  while (!BoxInsideBox(bounds, ZyBox({-half, -half, -half}, {half, half, half}))) {
    half *= 2.0f;
    // Doubling reaches infinity for bounds no float half size holds, which ends the loop with
    // none.
    if (!std::isfinite(half)) return std::nullopt;
  }
  return half;
}

ZyOctTree::ZyOctTree() : ZyOctTree(kDefaultHalfSize) {}

ZyOctTree::ZyOctTree(float half_size) {
  if (!std::isfinite(half_size) || half_size <= 0.0f) {
    LogLineNumber(u"ZyOctTree refused half size, using", static_cast<long long>(kDefaultHalfSize));
    half_size = kDefaultHalfSize;
  }
  m_box = ZyBox({-half_size, -half_size, -half_size}, {half_size, half_size, half_size});
  m_root.box = m_box;
  m_root.half = {half_size, half_size, half_size};
  // The root is split at once, so it is never a leaf and the first leaves are at depth 1.
  MakeOctChildren(m_root);
}

ZyOctTree::~ZyOctTree() = default;

const OctNode& ZyOctTree::LeafAt(Point3 point) const {
  const OctNode* node = &m_root;
  while (!node->IsLeaf()) {
    // Strictly greater: a point on the midpoint goes to the lower child, as does anything below
    // the box, while points past it go to the upper one. With min -2000 and half 2000, x = 0 gives
    // 0.
    const int x = point.x - node->box.min.x > node->half.x ? 1 : 0;
    const int y = point.y - node->box.min.y > node->half.y ? 1 : 0;
    const int z = point.z - node->box.min.z > node->half.z ? 1 : 0;
    node = &(*node->children)[OctNode::ChildIndex(x, y, z)];
  }
  return *node;
}

bool ZyOctTree::AddTriangle(int32_t owner, Point3 a, Point3 b, Point3 c) {
  if (InsertChecked({owner, {a, b, c}})) return true;
  LogLineNumber(u"ZyOctTree AddTriangle refused a triangle that is not finite, owner", owner);
  return false;
}

int ZyOctTree::AddMeshTriangles(const CZyMesh& mesh, const Matrix4& world, int32_t owner) {
  // No format or a negative stride gives 0, which fails the stride check below, so every triangle
  // is skipped.
  const size_t stride = mesh.format ? size_t(std::max(mesh.format->stride, 0)) : 0;
  const std::vector<float>& vertices = mesh.vertices;
  const size_t index_count = size_t(mesh.indices.Count());
  int added = 0;
  int skipped = 0;
  // Whole triangles only: 7 indices give two triangles and the last index is ignored.
  for (size_t i = 0; i + 2 < index_count; i += 3) {
    OctTriangle triangle{owner, {}};
    bool inside = stride >= 3;
    for (size_t corner = 0; corner < 3 && inside; ++corner) {
      const size_t first = size_t(mesh.indices.At(i + corner)) * stride;
      // Only the first three floats of a vertex are read, so with stride 8, index 4 starts at
      // float 32 and needs at least 35 floats.
      inside = first + 2 < vertices.size();
      if (inside) {
        triangle.vertex[corner] =
            TransformPoint(world, {vertices[first], vertices[first + 1], vertices[first + 2]});
      }
    }
    // A finite triangle counts as added even when it lands in no leaf, lying outside the box or
    // already held.
    if (inside && InsertChecked(triangle)) {
      ++added;
    } else {
      ++skipped;
    }
  }
  if (skipped > 0) {
    LogLineNumber(
        u"ZyOctTree AddMeshTriangles skipped triangles that are not finite or index "
        u"past the vertices, owner",
        owner);
  }
  return added;
}

bool ZyOctTree::InsertChecked(const OctTriangle& triangle) {
  if (!IsFiniteTriangle(triangle)) return false;
  Insert(m_root, triangle, TriangleBounds(triangle), 0);
  return true;
}

// A node whose box the triangle does not touch has no leaf that would take
// it: the search stops there instead of visiting every leaf of the tree.
void ZyOctTree::Insert(OctNode& node, const OctTriangle& triangle, const ZyBox& bounds, int depth) {
  // The triangle goes to every leaf its bounds touch, so one triangle may be held by many leaves.
  if (!BoxesTouch(bounds, node.box)) return;
  if (!node.IsLeaf()) {
    for (OctNode& child : *node.children) Insert(child, triangle, bounds, depth + 1);
    return;
  }
  for (const OctTriangle& held : node.triangles) {
    // The owner is not compared: a triangle with the same corners but another owner is dropped in
    // this leaf.
    if (SameCorners(held, triangle)) return;
  }
  node.triangles.push_back(triangle);
  if (ShouldSplit(node, depth)) Split(node, depth);
}

bool ZyOctTree::ShouldSplit(OctNode& leaf, int depth) const {
  const size_t count = leaf.triangles.size();
  // With the limit 200, the 201st triangle is the first to try a split; a negative limit acts as
  // 0.
  if (count <= size_t(std::max(m_leafLimit, 0)) || depth >= kOctMaxDepth) return false;
  // Only the width along x is checked; the negated form also refuses a NaN width.
  if (!(leaf.box.max.x - leaf.box.min.x > m_minimumNodeSize)) return false;
  if (count < leaf.splitRetryAt) return false;
  if (SplitSeparatesTriangles(leaf)) return true;
  // A refused split waits for another limit's worth: refused at 201 triangles, the next try is at
  // 401.
  leaf.splitRetryAt = count + size_t(std::max(m_leafLimit, 1));
  return false;
}

// The leaf's triangles go to each child by the adding rule (a child may
// split in turn), then the regions of its objects.
void ZyOctTree::Split(OctNode& leaf, int depth) {
  std::vector<OctTriangle> triangles = std::move(leaf.triangles);
  std::vector<int32_t> objects = std::move(leaf.objects);
  // A moved-from vector is only guaranteed valid, so both are set empty before the leaf becomes a
  // branch.
  leaf.triangles = {};
  leaf.objects = {};
  leaf.splitRetryAt = 0;
  MakeOctChildren(leaf);
  for (OctNode& child : *leaf.children) {
    for (const OctTriangle& triangle : triangles) {
      // Insert's own touch test keeps each triangle out of the children it does not reach; a child
      // may split in turn at depth + 1.
      Insert(child, triangle, TriangleBounds(triangle), depth + 1);
    }
  }
  for (int32_t id : objects) {
    if (!m_regionLookup) {
      // Without a lookup every child lists every id, since each child's box touches itself.
      for (OctNode& child : *leaf.children) Place(child, child.box, id);
      continue;
    }
    // Placing from the former leaf sends the region only into the children it touches; an id whose
    // lookup gives none is dropped.
    if (const std::optional<ZyBox> region = m_regionLookup(id)) Place(leaf, *region, id);
  }
}

bool ZyOctTree::PlaceRegion(const ZyBox& region, int32_t id) {
  if (!IsFiniteBox(region)) {
    LogLineNumber(u"ZyOctTree PlaceRegion refused a region that is not finite, object", id);
    return false;
  }
  Place(m_root, region, id);
  return true;
}

void ZyOctTree::Place(OctNode& node, const ZyBox& region, int32_t id) {
  if (!BoxesTouch(node.box, region)) return;
  if (!node.IsLeaf()) {
    for (OctNode& child : *node.children) Place(child, region, id);
    return;
  }
  // The scan keeps each id once per leaf.
  if (!ListsObject(node.objects, id)) node.objects.push_back(id);
}

size_t ZyOctTree::RemoveOwner(int32_t owner) {
  size_t removed = 0;
  std::vector<OctNode*> pending{&m_root};
  while (!pending.empty()) {
    OctNode* node = pending.back();
    pending.pop_back();
    if (!node->IsLeaf()) {
      for (OctNode& child : *node->children) pending.push_back(&child);
      continue;
    }
    // A triangle held by several leaves is counted once for each leaf.
    removed += std::erase_if(node->triangles,
                             [owner](const OctTriangle& t) { return t.owner == owner; });
    // Owner numbers and object identifiers share one set of values: the id equal to owner leaves
    // the object lists too.
    std::erase(node->objects, owner);
  }
  return removed;
}

void ZyOctTree::VisitLeaves(const LeafVisitor& visit) const {
  std::vector<const OctNode*> pending{&m_root};
  while (!pending.empty()) {
    const OctNode* node = pending.back();
    pending.pop_back();
    if (node->IsLeaf()) {
      visit(*node);
      continue;
    }
    // Children go on the stack in reverse so that child 0 is popped first, giving depth-first
    // child order.
    for (size_t i = 8; i-- > 0;) pending.push_back(&(*node->children)[i]);
  }
}

}  // namespace zy
