// ZyOctTree: the octree of the static world. Its leaves hold the triangles
// of the placed meshes for collision queries (ray casts, line of sight,
// sphere push-out) and the identifiers of the world objects whose regions
// touch them, for the drawing pass. It also carries up to two navigation
// graph records; the second, when present, stands in for the first.
// The tree has no lock: its users hold the world lock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "assets/file_io.hpp"
#include "base/matrix4.hpp"
#include "scene/records/box.hpp"
#include "scene/world/nav_graph_record.hpp"
#include "scene/world/oct_node.hpp"

namespace zy {

class CZyMesh;

struct OctRayHit {
  Point3 point;
  Point3 normal;
  int32_t owner = 0;
  float angle = 0.0f;     // degrees between the ray and the triangle's normal
  float distance = 0.0f;  // from the start of the ray
};

struct OctPushOut {
  bool touched = false;  // the total correction is not zero
  Point3 position;       // after the corrections
  Point3 correction;     // their sum
  int32_t owner = 0;     // of the last triangle that pushed
  float angle = 0.0f;    // of the last triangle that pushed
};

// The half size doubled as often as needed for the cube from (-s, -s, -s)
// to (s, s, s) to hold `bounds` (no doubling when it already does); none
// when the bounds are not finite or no finite half size holds them.
std::optional<float> OctHalfSizeToHold(float half_size, const ZyBox& bounds);

class ZyOctTree : public ZyFileIO {
 public:
  // The region of a world object by identifier, none when it is gone.
  using RegionLookup = std::function<std::optional<ZyBox>(int32_t id)>;
  // True for the owners a query takes into account.
  using OwnerFilter = std::function<bool(int32_t owner)>;
  using LeafVisitor = std::function<void(const OctNode& leaf)>;

  static constexpr float kDefaultHalfSize = 2000.0f;
  static constexpr int32_t kLeafLimit = 200;
  static constexpr float kMinimumNodeSize = 5.0f;
  static constexpr float kMarchStep = 0.5f;
  // Hits need at least this angle between the ray (or the motion) and the
  // triangle's normal: a triangle seen from behind is passed through.
  static constexpr float kFacingAngle = 89.0f;

  // A tree of the default half size.
  ZyOctTree();
  // A cube from (-s, -s, -s) to (s, s, s), its root split once into eight
  // leaves. A half size that is not a positive number gives the default.
  explicit ZyOctTree(float half_size);
  ~ZyOctTree() override;
  // A record that is cut short or damaged leaves the tree as it was.
  bool Serialize(ZyFileIO& file) override;

  const ZyBox& Box() const { return m_box; }
  int32_t LeafLimit() const { return m_leafLimit; }
  float MinimumNodeSize() const { return m_minimumNodeSize; }
  // Stored and restored only: the walks go from leaf to leaf.
  float MarchStep() const { return m_marchStep; }
  int32_t Reserved() const { return m_reserved; }
  const OctNode& Root() const { return m_root; }

  // Splitting a leaf places the regions of the objects it lists in the new
  // leaves through this lookup; without one the new leaves keep the list.
  void SetRegionLookup(RegionLookup lookup) { m_regionLookup = std::move(lookup); }

  // The leaf that holds `point` (points outside the box fall to the nearest
  // leaf along each axis).
  const OctNode& LeafAt(Point3 point) const;
  // The objects that may be seen from `point`: the identifiers its leaf lists.
  const std::vector<int32_t>& ObjectsAt(Point3 point) const { return LeafAt(point).objects; }

  // Adds a triangle (world space) to every leaf its box touches; false, and
  // one log line, when a coordinate is not finite.
  bool AddTriangle(int32_t owner, Point3 a, Point3 b, Point3 c);
  // Adds the mesh's triangles (its index list three at a time, positions
  // moved by `world`); returns how many were handed to the tree. Triangles
  // with a coordinate that is not finite or an index past the vertices are
  // skipped, with one log line for the mesh.
  int AddMeshTriangles(const CZyMesh& mesh, const Matrix4& world, int32_t owner);
  // Lists `id` in every leaf the region touches (boundaries included);
  // false, and one log line, when the region is not finite.
  bool PlaceRegion(const ZyBox& region, int32_t id);

  // The nearest triangle the segment meets that faces the ray and that the
  // filter accepts, closer than `reach` (default: the segment length plus
  // 9999.9). A segment whose ends are equal meets nothing.
  std::optional<OctRayHit> RayCast(Point3 start, Point3 end, std::optional<float> reach = {},
                                   const OwnerFilter& filter = {}) const;
  // True when some triangle lies between `from` and `to` (both moved by
  // `offset`), whichever way it faces: the sight is blocked.
  bool LineOfSight(Point3 from, Point3 to, Point3 offset = {}) const;
  // Pushes a sphere moved from `previous` to `position` out of the
  // triangles it overlaps that face the motion, one after the other.
  OctPushOut SpherePushOut(Point3 previous, Point3 position, float radius,
                           const OwnerFilter& filter = {}) const;

  // Takes the triangles of `owner` and its identifier out of every leaf (a
  // deleted object leaves nothing behind for a later object to inherit);
  // returns how many triangles went.
  size_t RemoveOwner(int32_t owner);

  // Every leaf, in child order (for the debug drawing).
  void VisitLeaves(const LeafVisitor& visit) const;

  // The two graph slots (0 and 1); the graph queries use the second when present.
  NavGraphRecord* Graph(size_t slot) { return m_graphs.at(slot).get(); }
  const NavGraphRecord* Graph(size_t slot) const { return m_graphs.at(slot).get(); }
  const NavGraphRecord* ActiveGraph() const { return m_graphs[1] ? Graph(1) : Graph(0); }
  void SetGraph(size_t slot, std::unique_ptr<NavGraphRecord> graph) {
    m_graphs.at(slot) = std::move(graph);
  }
  std::unique_ptr<NavGraphRecord> TakeGraph(size_t slot) { return std::move(m_graphs.at(slot)); }

 private:
  bool InsertChecked(const OctTriangle& triangle);
  void Insert(OctNode& node, const OctTriangle& triangle, const ZyBox& bounds, int depth);
  void Place(OctNode& node, const ZyBox& region, int32_t id);
  bool ShouldSplit(OctNode& leaf, int depth) const;
  void Split(OctNode& leaf, int depth);
  bool ReadRecord(ZyFileIO& file);
  bool WriteRecord(ZyFileIO& file);

  ZyBox m_box;
  int32_t m_leafLimit = kLeafLimit;
  float m_minimumNodeSize = kMinimumNodeSize;
  float m_marchStep = kMarchStep;
  int32_t m_reserved = 0;
  OctNode m_root;
  std::array<std::unique_ptr<NavGraphRecord>, 2> m_graphs;
  RegionLookup m_regionLookup;
};

}  // namespace zy
