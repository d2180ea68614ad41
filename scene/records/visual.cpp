// ZyVisual record: header, bounds, then the nodes; each node read is linked
// to the earlier node its frame names as base.
#include "scene/records/visual.hpp"

#include "scene/records/record_stream.hpp"

namespace zy {
namespace {
constexpr int32_t kVisualVersion = 1;
constexpr float kBoundsMargin = 0.1f;
}  // namespace

ZyVisual::~ZyVisual() = default;

bool ZyVisual::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  if (s.Writing()) RecomputeBounds();
  int32_t version = kVisualVersion;
  int32_t node_count = static_cast<int32_t>(m_nodes.size());
  s.Int(version).Unsigned(m_uid).Text(m_name).Record(bounds).Count(node_count);
  if (!s.Ok()) return false;
  if (s.Reading()) return ReadNodes(file, node_count);
  for (const auto& node : m_nodes) s.Record(*node);
  return s.Ok();
}

// A node whose record stops short is dropped with the rest of the list; the
// nodes before it stay, numbered and linked.
bool ZyVisual::ReadNodes(ZyFileIO& file, int32_t count) {
  m_nodes.clear();
  m_nextIndex = 0;
  bool ok = true;
  for (int32_t i = 0; i < count && ok; ++i) {
    auto node = std::make_unique<ZyNode>();
    ok = node->Serialize(file);
    if (!ok) break;
    LinkToBase(*node);
    AppendNode(std::move(node));
  }
  FinishRead();
  return ok;
}

void ZyVisual::LinkToBase(ZyNode& node) {
  const std::u16string& base = node.Frame().baseName;
  if (base.empty()) return;
  if (ZyNode* parent = FindNode(base)) node.Frame().LinkTo(parent->Frame());
}

// Nodes are addressed by index elsewhere; deformable meshes start from a
// fresh working copy of what was read.
void ZyVisual::FinishRead() {
  for (size_t i = 0; i < m_nodes.size(); ++i) {
    m_nodes[i]->index = static_cast<int32_t>(i);
    if (m_nodes[i]->Mesh()) m_nodes[i]->Mesh()->MakeWorkingCopy();
  }
  m_nextIndex = static_cast<int32_t>(m_nodes.size());
}

ZyNode* ZyVisual::AppendNode(std::unique_ptr<ZyNode> node) {
  if (!node) return nullptr;
  node->index = m_nextIndex++;
  m_nodes.push_back(std::move(node));
  return m_nodes.back().get();
}

ZyNode* ZyVisual::FindNode(std::u16string_view name) const {
  for (const auto& node : m_nodes) {
    if (node->Frame().name == name) return node.get();
  }
  return nullptr;
}

void ZyVisual::RecomputeBounds() {
  bool any = false;
  ZyBox joined;
  for (const auto& node : m_nodes) {
    if (!node->Mesh()) continue;
    ZyBox placed;
    placed.SetToPlaced(node->Mesh()->bounds, node->Frame().matrix);
    if (any) {
      joined.Extend(placed);
    } else {
      joined = placed;
      any = true;
    }
  }
  if (!any) return;
  joined.Grow(kBoundsMargin);
  bounds = joined;
}

}  // namespace zy
