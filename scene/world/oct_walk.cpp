// The segment walks of the ray cast and the line of sight. A segment is
// clipped to the tree box and re-based at its entry point; the walk then
// visits the leaves it passes through, nearest first, each once, so it ends
// for any segment length. A leaf's triangles are tested over the part of
// the segment inside the leaf (padded a little for rounding): a triangle
// met anywhere inside the tree is held by the leaf around that point, so
// once a hit is nearer than the next leaf's entry the walk can stop.
#include <algorithm>
#include <cmath>

#include "scene/world/oct_geometry.hpp"
#include "scene/world/oct_tree.hpp"

namespace zy {
namespace {

constexpr double kOctReachBeyondEnd = 9999.9;
constexpr int kNoBoxAxis = -1;

double& AxisSlot(Vec3d& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
double AxisValue(const Vec3d& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float AxisValue(const Point3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

struct OctClippedSegment {
  Vec3d origin;         // where the segment enters the tree box
  Vec3d direction;      // unit
  double length = 0.0;  // from the entry point to the exit point
  double offset = 0.0;  // from the start to the entry point
  double whole = 0.0;   // the length of the whole segment
};

// Narrows [from, to] to the part of origin + direction * t inside the box
// (boundaries included); false when nothing is left. Sets the axes whose
// faces gave the new ends (kNoBoxAxis when an end stayed).
bool NarrowSegmentToBox(const Vec3d& origin, const Vec3d& direction, const ZyBox& box, double& from,
                        double& to, int* enter_axis = nullptr, int* exit_axis = nullptr) {
  for (int axis = 0; axis < 3; ++axis) {
    const double o = AxisValue(origin, axis);
    const double d = AxisValue(direction, axis);
    const double low = AxisValue(box.min, axis);
    const double high = AxisValue(box.max, axis);
    if (d == 0.0) {
      if (o < low || o > high) return false;
      continue;
    }
    double near = (low - o) / d;
    double far = (high - o) / d;
    if (near > far) std::swap(near, far);
    if (near > from) {
      from = near;
      if (enter_axis) *enter_axis = axis;
    }
    if (far < to) {
      to = far;
      if (exit_axis) *exit_axis = axis;
    }
    if (from > to) return false;
  }
  return true;
}

// The point at t, exactly on the face of `axis` when that face gave t, and
// kept inside the box against rounding.
Vec3d SegmentPointOnBox(const Vec3d& start, const Vec3d& direction, double t, int axis,
                        bool entering, const ZyBox& box) {
  Vec3d p = start + direction * t;
  for (int a = 0; a < 3; ++a) {
    double& value = AxisSlot(p, a);
    const double low = AxisValue(box.min, a);
    const double high = AxisValue(box.max, a);
    if (a == axis) value = (AxisValue(direction, a) > 0.0) == entering ? low : high;
    value = std::clamp(value, low, high);
  }
  return p;
}

std::optional<OctClippedSegment> ClipSegmentToBox(Point3 start, Point3 end, const ZyBox& box) {
  if (!IsFinite(start) || !IsFinite(end)) return std::nullopt;
  const Vec3d s = ToVec3d(start);
  const Vec3d delta = ToVec3d(end) - s;
  const double whole = std::sqrt(Dot(delta, delta));
  if (!(whole > 0.0)) return std::nullopt;
  const Vec3d direction = delta * (1.0 / whole);
  double from = 0.0;
  double to = whole;
  int enter_axis = kNoBoxAxis;
  int exit_axis = kNoBoxAxis;
  if (!NarrowSegmentToBox(s, direction, box, from, to, &enter_axis, &exit_axis))
    return std::nullopt;
  const Vec3d entry =
      enter_axis == kNoBoxAxis ? s : SegmentPointOnBox(s, direction, from, enter_axis, true, box);
  const Vec3d exit = exit_axis == kNoBoxAxis
                         ? ToVec3d(end)
                         : SegmentPointOnBox(s, direction, to, exit_axis, false, box);
  return OctClippedSegment{entry, direction, std::max(0.0, Dot(exit - entry, direction)), from,
                           whole};
}

// Visits the leaves along a clipped segment, nearest entry first. The
// visitor gets the leaf, the part [from, to] of the segment inside it and
// the limit, which it may lower (leaves entered beyond it are skipped); it
// returns false to stop the walk.
template <typename Visit>
class OctLeafWalk {
 public:
  OctLeafWalk(const OctClippedSegment& segment, double limit, Visit& visit)
      : m_segment(segment), m_limit(limit), m_visit(visit) {}

  void Run(const OctNode& root) { Descend(root, 0.0, m_segment.length); }

 private:
  struct Entry {
    double from;
    double to;
    const OctNode* node;
  };

  void Descend(const OctNode& node, double from, double to) {
    if (m_stopped || from > m_limit) return;
    if (node.IsLeaf()) {
      m_stopped = !m_visit(node, from, to, m_limit);
      return;
    }
    Entry entries[8];
    size_t count = 0;
    for (const OctNode& child : *node.children) {
      Entry entry{from, to, &child};
      if (!NarrowSegmentToBox(m_segment.origin, m_segment.direction, child.box, entry.from,
                              entry.to)) {
        continue;
      }
      size_t slot = count++;  // kept in order of entry
      for (; slot > 0 && entries[slot - 1].from > entry.from; --slot)
        entries[slot] = entries[slot - 1];
      entries[slot] = entry;
    }
    for (size_t i = 0; i < count; ++i) Descend(*entries[i].node, entries[i].from, entries[i].to);
  }

  const OctClippedSegment& m_segment;
  double m_limit;
  Visit& m_visit;
  bool m_stopped = false;
};

template <typename Visit>
void WalkOctLeaves(const OctNode& root, const OctClippedSegment& segment, double limit,
                   Visit visit) {
  OctLeafWalk<Visit>(segment, limit, visit).Run(root);
}

// The part of the segment a leaf's triangles are tested over.
struct OctTestedPart {
  double from;
  double to;
};

OctTestedPart TestedPartInLeaf(const OctNode& leaf, double from, double to, double length) {
  const double pad = 1e-5 * (1.0 + std::fabs(leaf.half.x));
  return {std::max(0.0, from - pad), std::min(length, to + pad)};
}

}  // namespace

std::optional<OctRayHit> ZyOctTree::RayCast(Point3 start, Point3 end, std::optional<float> reach,
                                            const OwnerFilter& filter) const {
  const std::optional<OctClippedSegment> segment = ClipSegmentToBox(start, end, m_box);
  if (!segment) return std::nullopt;
  const double best = reach ? double(*reach) : segment->whole + kOctReachBeyondEnd;
  const Point3 direction = ToPoint3(segment->direction);
  std::optional<OctRayHit> hit;
  auto test_leaf = [&](const OctNode& leaf, double from, double to, double& limit) {
    const OctTestedPart part = TestedPartInLeaf(leaf, from, to, segment->length);
    for (const OctTriangle& triangle : leaf.triangles) {
      const std::optional<double> t = SegmentMeetsTriangle(
          segment->origin, segment->direction, part.from, std::min(part.to, limit), triangle);
      if (!t || !(*t < limit)) continue;
      if (filter && !filter(triangle.owner)) continue;
      const Point3 normal = FacingNormal(triangle);
      const float angle = AngleDegrees(direction, normal);
      if (angle < kFacingAngle) continue;
      limit = *t;
      hit = OctRayHit{ToPoint3(segment->origin + segment->direction * *t), normal, triangle.owner,
                      angle, float(segment->offset + *t)};
    }
    return true;
  };
  WalkOctLeaves(m_root, *segment, best - segment->offset, test_leaf);
  return hit;
}

bool ZyOctTree::LineOfSight(Point3 from, Point3 to, Point3 offset) const {
  const std::optional<OctClippedSegment> segment =
      ClipSegmentToBox(from + offset, to + offset, m_box);
  if (!segment) return false;
  bool blocked = false;
  auto test_leaf = [&](const OctNode& leaf, double enter, double leave, double&) {
    const OctTestedPart part = TestedPartInLeaf(leaf, enter, leave, segment->length);
    for (const OctTriangle& triangle : leaf.triangles) {
      if (SegmentMeetsTriangle(segment->origin, segment->direction, part.from, part.to, triangle)) {
        blocked = true;
        return false;
      }
    }
    return true;
  };
  WalkOctLeaves(m_root, *segment, segment->length, test_leaf);
  return blocked;
}

}  // namespace zy
