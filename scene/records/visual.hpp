// ZyVisual: the unit of renderable content, a named ordered list of nodes.
// Visuals live in the visual database; entities, world objects and previews
// refer to them by uid or name and never own them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/file_io.hpp"
#include "scene/records/box.hpp"
#include "scene/records/node.hpp"

namespace zy {

class ZyVisual : public ZyFileIO {
 public:
  static constexpr uint32_t kNoUid = 0xFFFFFFFFu;

  ZyVisual() = default;
  explicit ZyVisual(std::u16string name) : m_name(std::move(name)) {}
  ~ZyVisual() override;
  // Before writing, the bounds are recomputed from the node meshes.
  bool Serialize(ZyFileIO& file) override;

  const std::u16string& Name() const { return m_name; }
  void SetName(std::u16string name) { m_name = std::move(name); }
  // The upper-case name the database files it under.
  const std::u16string& Key() const { return m_key; }
  void SetKey(std::u16string key) { m_key = std::move(key); }
  uint32_t Uid() const { return m_uid; }
  void SetUid(uint32_t uid) { m_uid = uid; }

  // Appends (numbering the node) and returns the node.
  ZyNode* AppendNode(std::unique_ptr<ZyNode> node);
  // The first node, in list order, whose frame has exactly this name.
  ZyNode* FindNode(std::u16string_view name) const;
  ZyNode* NodeAt(size_t index) const {
    return index < m_nodes.size() ? m_nodes[index].get() : nullptr;
  }
  size_t NodeCount() const { return m_nodes.size(); }
  const std::vector<std::unique_ptr<ZyNode>>& Nodes() const { return m_nodes; }
  int32_t NextIndex() const { return m_nextIndex; }

  // The node meshes' boxes placed by their frames, joined, plus 0.1 on every
  // side; left alone when no node has a mesh.
  void RecomputeBounds();

  ZyBox bounds;

 private:
  bool ReadNodes(ZyFileIO& file, int32_t count);
  void LinkToBase(ZyNode& node);
  void FinishRead();

  std::u16string m_name;
  std::u16string m_key;
  uint32_t m_uid = kNoUid;
  std::vector<std::unique_ptr<ZyNode>> m_nodes;
  int32_t m_nextIndex = 0;
};

}  // namespace zy
