// Node records: a branch (0) lists its eight children, a leaf (1) its
// triangles and then its object identifiers. Counts are checked against the
// bytes left before anything is allocated.
#include "scene/world/oct_node.hpp"

#include "base/vector3.hpp"
#include "platform/log.hpp"
#include "scene/records/record_stream.hpp"

namespace zy {
namespace {

// The record kind comes first; any value other than these two makes the read fail.
constexpr int32_t kOctBranchRecord = 0;
constexpr int32_t kOctLeafRecord = 1;
constexpr uint64_t kOctTriangleBytes = 40;  // owner and nine floats
// One int32 per object identifier.
constexpr uint64_t kOctObjectBytes = 4;

void SerializeOctTriangle(RecordStream& s, OctTriangle& triangle) {
  s.Int(triangle.owner);
  for (Point3& v : triangle.vertex) s.Float(v.x).Float(v.y).Float(v.z);
}

void SerializeOctNodeHead(RecordStream& s, OctNode& node) {
  s.Record(node.box).Float(node.half.x).Float(node.half.y).Float(node.half.z);
}

// The object count is written before the triangle count, yet the triangles come before the
// objects; ReadOctLeaf keeps the same order.
bool WriteOctLeaf(RecordStream& s, OctNode& node) {
  int32_t object_count = static_cast<int32_t>(node.objects.size());
  int32_t triangle_count = static_cast<int32_t>(node.triangles.size());
  s.Int(object_count).Int(triangle_count);
  for (OctTriangle& triangle : node.triangles) SerializeOctTriangle(s, triangle);
  for (int32_t& id : node.objects) s.Int(id);
  return s.Ok();
}

bool ReadOctLeaf(ZyFileIO& file, OctNode& node) {
  RecordStream s(file);
  int32_t object_count = 0;
  int32_t triangle_count = 0;
  if (!s.Int(object_count).Int(triangle_count).Ok()) return false;
  if (object_count < 0 || triangle_count < 0) return false;
  // Both lists are checked together against the bytes left before either is resized: 10 triangles
  // and 5 objects need 420 bytes.
  const uint64_t needed =
      uint64_t(triangle_count) * kOctTriangleBytes + uint64_t(object_count) * kOctObjectBytes;
  if (needed > file.Remaining()) return false;
  node.triangles.resize(size_t(triangle_count));
  for (OctTriangle& triangle : node.triangles) SerializeOctTriangle(s, triangle);
  node.objects.resize(size_t(object_count));
  for (int32_t& id : node.objects) s.Int(id);
  return s.Ok();
}

}  // namespace

bool IsFiniteBox(const ZyBox& box) { return IsFinite(box.min) && IsFinite(box.max); }

bool WriteOctNode(ZyFileIO& file, OctNode& node) {
  RecordStream s(file);
  // A node is a leaf exactly when it has no children, so the kind follows from that.
  int32_t kind = node.IsLeaf() ? kOctLeafRecord : kOctBranchRecord;
  s.Int(kind);
  SerializeOctNodeHead(s, node);
  if (!s.Ok()) return false;
  if (node.IsLeaf()) return WriteOctLeaf(s, node);
  // Children follow their parent's head depth first in index order, the order ReadOctNode expects.
  for (OctNode& child : *node.children) {
    if (!WriteOctNode(file, child)) return false;
  }
  return true;
}

bool ReadOctNode(ZyFileIO& file, OctNode& node, int depth) {
  RecordStream s(file);
  int32_t kind = -1;
  s.Int(kind);
  SerializeOctNodeHead(s, node);
  // A box or half size that is not finite fails before the kind is acted on, for leaves and
  // branches alike.
  if (!s.Ok() || !IsFiniteBox(node.box) || !IsFinite(node.half)) return false;
  if (kind == kOctLeafRecord) return ReadOctLeaf(file, node);
  if (kind != kOctBranchRecord) return false;
  // The root comes in at depth 0, so a branch at depth 32 fails while a leaf there is still read.
  if (depth >= kOctMaxDepth) {
    LogLineNumber(u"ZyOctTree read refused nodes nested deeper than", kOctMaxDepth);
    return false;
  }
  // Any children the node had are replaced.
  node.children = std::make_unique<std::array<OctNode, 8>>();
  for (OctNode& child : *node.children) {
    if (!ReadOctNode(file, child, depth + 1)) return false;
  }
  return true;
}

}  // namespace zy
