// ZyAttributeTree: a session's attributes as a tree of named nodes under a
// root "Base", each with a text value, a matrix and an update time, behind
// the tree's own lock. Nodes are found by an address (parent, middle, name)
// and every operation answers with one of the shared result codes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/matrix4.hpp"
#include "platform/clock.hpp"

namespace zy {

// Result codes shared by every attribute operation and command.
enum AttributeCode : int {
  kAttributeEmptyName = 0,
  kAttributeDone = 1,
  kAttributeUnchanged = 2,  // present already, or an equal value
  kAttributeNoParent = 3,
  kAttributeNoName = 4,
  kAttributeNoMiddle = 5,   // in every address form
  kAttributeNoSession = 9,
};

// Empty parts are absent. A parent is a direct child of the root; a middle
// is found anywhere below the parent (or the root); the name below those.
struct AttributeAddress {
  std::u16string_view name = {};
  std::u16string_view parent = {};
  std::u16string_view middle = {};
};

struct AttributeNode {
  std::u16string name;
  std::u16string value;
  std::u16string type;
  int searchBasis = 0;  // 0: children found by name; 1: by value
  Matrix4 matrix = kIdentityMatrix4;
  uint32_t updated = 0;
  std::vector<std::unique_ptr<AttributeNode>> children;
};

class ZyAttributeTree {
 public:
  explicit ZyAttributeTree(Clock& clock = ProcessClock());
  virtual ~ZyAttributeTree() = default;
  ZyAttributeTree(const ZyAttributeTree&) = delete;
  ZyAttributeTree& operator=(const ZyAttributeTree&) = delete;

  // 1 added, 2 present (value, type and time updated), 0 empty name, 3 or 5.
  int Add(const AttributeAddress& at, std::u16string_view value,
          std::optional<std::u16string_view> type = std::nullopt);
  // 1 changed, 2 equal already (nothing changes).
  int SetValue(const AttributeAddress& at, std::u16string_view value);
  // A changed matrix also becomes the value as its matrix text.
  int SetMatrix(const AttributeAddress& at, const Matrix4& matrix);
  int SetSearchBasis(const AttributeAddress& at, int basis);
  // Sets the update time to now.
  int Touch(const AttributeAddress& at);
  int GetValue(const AttributeAddress& at, std::u16string& value) const;
  int GetMatrix(const AttributeAddress& at, Matrix4& matrix) const;
  int GetUpdateTime(const AttributeAddress& at, uint32_t& ms) const;
  int ChildCount(const AttributeAddress& at, size_t& count) const;
  // The code of the lookup alone (1 found).
  int Verify(const AttributeAddress& at) const;
  bool ValueEquals(const AttributeAddress& at, std::u16string_view text) const;
  // The root's child `name` (no parent) or the first descendant of the
  // parent matching it: 1 deleted, 3 no parent, 4 not found.
  int Delete(std::u16string_view parent, std::u16string_view name);
  int ClearChildren(const AttributeAddress& at);
  // Removes the children of the addressed node not updated within `age_ms`.
  int RemoveOlderThan(const AttributeAddress& at, uint32_t age_ms, size_t& removed);
  // The values of every descendant of the root's child `name`, depth
  // first, each followed by "|"; 4 when there is no such child.
  int DumpCollection(std::u16string_view name, std::u16string& out) const;

  // The top level, as logins fill it: add or replace a direct child.
  void Set(std::u16string_view name, std::u16string_view value);
  std::optional<std::u16string> Get(std::u16string_view name) const;
  size_t Count() const;
  // "name:value \n" per direct child of the root.
  std::u16string Dump() const;
  std::mutex& Mutex() const { return m_lock; }

 private:
  struct Found {
    int code = kAttributeDone;
    AttributeNode* container = nullptr;  // where the name is looked for
    AttributeNode* target = nullptr;
  };
  Found Resolve(const AttributeAddress& at) const;
  Found ResolveContainer(const AttributeAddress& at) const;
  uint32_t Now() const { return m_clock.NowMs(); }

  Clock& m_clock;
  mutable std::mutex m_lock;
  std::unique_ptr<AttributeNode> m_root;
};

}  // namespace zy
