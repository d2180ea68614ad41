// The ZyOctTree record: version 2, the box, the settings, the root node
// record, then (from version 2) the two optional navigation graph records.
// A read fills a new tree first and takes it over only when all of it was
// read, so a cut or damaged record leaves the tree as it was.
#include <cmath>

#include "platform/log.hpp"
#include "scene/records/record_stream.hpp"
#include "scene/world/oct_tree.hpp"

namespace zy {
namespace {

constexpr int32_t kOctTreeVersion = 2;
constexpr int32_t kFirstOctVersionWithGraphs = 2;

// A tree box must hold some space: finite and max above min on every axis.
bool TreeBoxHoldsSpace(const ZyBox& box) {
  return IsFiniteBox(box) && box.max.x > box.min.x && box.max.y > box.min.y &&
         box.max.z > box.min.z;
}

bool SerializeOctGraph(RecordStream& s, std::unique_ptr<NavGraphRecord>& graph) {
  uint8_t present = graph ? 1 : 0;
  if (!s.Byte(present).Ok()) return false;
  if (s.Reading()) graph = present == 1 ? std::make_unique<NavGraphRecord>() : nullptr;
  return !graph || s.Record(*graph).Ok();
}

}  // namespace

bool ZyOctTree::Serialize(ZyFileIO& file) {
  return file.IsWriting() ? WriteRecord(file) : ReadRecord(file);
}

bool ZyOctTree::WriteRecord(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = kOctTreeVersion;
  s.Int(version).Record(m_box).Int(m_leafLimit).Float(m_minimumNodeSize).Float(m_marchStep);
  s.Int(m_reserved);
  if (!s.Ok() || !WriteOctNode(file, m_root)) return false;
  return SerializeOctGraph(s, m_graphs[0]) && SerializeOctGraph(s, m_graphs[1]);
}

bool ZyOctTree::ReadRecord(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = 0;
  ZyBox box;
  int32_t leaf_limit = 0;
  float minimum_node_size = 0.0f;
  float march_step = 0.0f;
  int32_t reserved = 0;
  s.Int(version).Record(box).Int(leaf_limit).Float(minimum_node_size).Float(march_step);
  s.Int(reserved);
  if (!s.Ok()) return false;
  if (!TreeBoxHoldsSpace(box)) {
    LogLine(u"ZyOctTree read refused a tree box that is empty or not finite");
    return false;
  }
  OctNode root;
  if (!ReadOctNode(file, root, 0)) return false;
  std::array<std::unique_ptr<NavGraphRecord>, 2> graphs;
  if (version >= kFirstOctVersionWithGraphs &&
      !(SerializeOctGraph(s, graphs[0]) && SerializeOctGraph(s, graphs[1]))) {
    return false;
  }
  m_box = box;
  m_leafLimit = leaf_limit;
  m_minimumNodeSize = minimum_node_size;
  m_marchStep = march_step;
  m_reserved = reserved;
  m_root = std::move(root);
  m_graphs = std::move(graphs);
  return true;
}

}  // namespace zy
