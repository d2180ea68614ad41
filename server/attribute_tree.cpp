// The attribute tree: address resolution and the operations on nodes.
#include "server/attribute_tree.hpp"

#include <algorithm>

#include "base/float_text.hpp"

namespace zy {
namespace {

// A child matches by name, or by value under a parent searched by value.
bool TreeChildMatches(const AttributeNode& parent, const AttributeNode& child,
                      std::u16string_view text) {
  // searchBasis 1 on the parent switches every lookup among its children from name to value; under
  // such a parent, Add finds an existing child by the new value.
  return parent.searchBasis == 1 ? child.value == text : child.name == text;
}

// Looks only at direct children and returns the first match in stored order.
AttributeNode* TreeFindChild(const AttributeNode& parent, std::u16string_view text) {
  for (const auto& child : parent.children) {
    if (TreeChildMatches(parent, *child, text)) return child.get();
  }
  return nullptr;
}

// Depth first in child order: a child, then its subtree, then the next.
AttributeNode* TreeFindDescendant(const AttributeNode& parent, std::u16string_view text) {
  // Each level is matched by its own parent's basis, so one walk can compare names at one level
  // and values at another.
  for (const auto& child : parent.children) {
    if (TreeChildMatches(parent, *child, text)) return child.get();
    if (AttributeNode* below = TreeFindDescendant(*child, text)) return below;
  }
  return nullptr;
}

// Writes each child's value followed by '|', depth first; e.g. children "1" (with a child "2") and
// "3" give "1|2|3|". The node's own value is left out.
void TreeDumpValues(const AttributeNode& node, std::u16string& out) {
  for (const auto& child : node.children) {
    out += child->value;
    out += u'|';
    TreeDumpValues(*child, out);
  }
}

// Unlinks the first descendant of `parent` matching `text`.
bool TreeDeleteDescendant(AttributeNode& parent, std::u16string_view text) {
  // Erasing the unique_ptr destroys the whole subtree; the loop returns at once, so the
  // invalidated iterator is never advanced.
  for (auto it = parent.children.begin(); it != parent.children.end(); ++it) {
    if (TreeChildMatches(parent, **it, text)) {
      parent.children.erase(it);
      return true;
    }
    if (TreeDeleteDescendant(**it, text)) return true;
  }
  return false;
}

}  // namespace

// The root is the fixed node every address starts from; Delete only ever removes its children,
// never the root itself.
ZyAttributeTree::ZyAttributeTree(Clock& clock)
    : m_clock(clock), m_root(std::make_unique<AttributeNode>()) {
  m_root->name = u"Base";
  m_root->value = u"no value";
  m_root->updated = clock.NowMs();
}

// A parent is looked up only among the root's direct children, a middle anywhere below it; the
// first failing step decides the code, so a bad parent reports kAttributeNoParent even when the
// middle is also wrong.
ZyAttributeTree::Found ZyAttributeTree::ResolveContainer(const AttributeAddress& at) const {
  Found found;
  found.container = m_root.get();
  if (!at.parent.empty()) {
    found.container = TreeFindChild(*m_root, at.parent);
    if (!found.container) return {kAttributeNoParent, nullptr, nullptr};
  }
  if (!at.middle.empty()) {
    found.container = TreeFindDescendant(*found.container, at.middle);
    if (!found.container) return {kAttributeNoMiddle, nullptr, nullptr};
  }
  return found;
}

// Runs with m_lock already held by the public methods. e.g. {name} alone must be a direct root
// child, while {name, parent} searches the whole subtree under the parent.
ZyAttributeTree::Found ZyAttributeTree::Resolve(const AttributeAddress& at) const {
  Found found = ResolveContainer(at);
  if (found.code != kAttributeDone) return found;
  const bool top = at.parent.empty() && at.middle.empty();
  found.target = top ? TreeFindChild(*found.container, at.name)
                     : TreeFindDescendant(*found.container, at.name);
  if (!found.target) found.code = kAttributeNoName;
  return found;
}

int ZyAttributeTree::Add(const AttributeAddress& at, std::u16string_view value,
                         std::optional<std::u16string_view> type) {
  // Checked before locking, so an empty name never reaches the tree.
  if (at.name.empty()) return kAttributeEmptyName;
  std::lock_guard<std::mutex> lock(m_lock);
  Found found = ResolveContainer(at);
  if (found.code != kAttributeDone) return found.code;
  AttributeNode& container = *found.container;
  // Under a value-searched container the new value is the key, so adding an existing value updates
  // that node even when its name differs.
  const std::u16string_view key = container.searchBasis == 1 ? value : at.name;
  const bool top = at.parent.empty() && at.middle.empty();
  AttributeNode* existing =
      top ? TreeFindChild(container, key) : TreeFindDescendant(container, key);
  if (existing) {
    existing->value.assign(value);
    if (type) existing->type.assign(*type);
    existing->updated = Now();
    // An existing node is overwritten and restamped yet reported as unchanged, so callers mirror
    // no new row for it.
    return kAttributeUnchanged;
  }
  auto node = std::make_unique<AttributeNode>();
  node->name.assign(at.name);
  node->value.assign(value);
  if (type) node->type.assign(*type);
  node->updated = Now();
  container.children.push_back(std::move(node));
  return kAttributeDone;
}

int ZyAttributeTree::SetValue(const AttributeAddress& at, std::u16string_view value) {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  if (!found.target) return found.code;
  // An equal value returns early without moving the update time.
  if (found.target->value == value) return kAttributeUnchanged;
  found.target->value.assign(value);
  found.target->updated = Now();
  return kAttributeDone;
}

int ZyAttributeTree::SetMatrix(const AttributeAddress& at, const Matrix4& matrix) {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  if (!found.target) return found.code;
  // Compares the stored matrix, not the text; the value is then rewritten from the matrix so
  // GetValue returns its text form.
  if (found.target->matrix == matrix) return kAttributeUnchanged;
  found.target->matrix = matrix;
  found.target->value = MatrixToText(matrix);
  found.target->updated = Now();
  return kAttributeDone;
}

int ZyAttributeTree::SetSearchBasis(const AttributeAddress& at, int basis) {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  // Any basis other than 1 is stored as 0; the code reports whether the address resolved.
  if (found.target) found.target->searchBasis = basis == 1 ? 1 : 0;
  return found.code;
}

int ZyAttributeTree::Touch(const AttributeAddress& at) {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  if (found.target) found.target->updated = Now();
  return found.code;
}

int ZyAttributeTree::GetValue(const AttributeAddress& at, std::u16string& value) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  if (found.target) value = found.target->value;
  return found.code;
}

int ZyAttributeTree::GetMatrix(const AttributeAddress& at, Matrix4& matrix) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  if (found.target) matrix = found.target->matrix;
  return found.code;
}

int ZyAttributeTree::GetUpdateTime(const AttributeAddress& at, uint32_t& ms) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  if (found.target) ms = found.target->updated;
  return found.code;
}

int ZyAttributeTree::ChildCount(const AttributeAddress& at, size_t& count) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  if (found.target) count = found.target->children.size();
  return found.code;
}

int ZyAttributeTree::Verify(const AttributeAddress& at) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return Resolve(at).code;
}

bool ZyAttributeTree::ValueEquals(const AttributeAddress& at, std::u16string_view text) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  return found.target && found.target->value == text;
}

int ZyAttributeTree::Delete(std::u16string_view parent, std::u16string_view name) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Top-level deletion matches by the root's basis; with a parent, the name may sit at any depth
  // below it and the first depth-first match goes. An address's middle plays no part here.
  if (parent.empty()) {
    auto& top = m_root->children;
    auto it = std::find_if(top.begin(), top.end(), [&](const auto& child) {
      return TreeChildMatches(*m_root, *child, name);
    });
    if (it == top.end()) return kAttributeNoName;
    top.erase(it);
    return kAttributeDone;
  }
  AttributeNode* from = TreeFindChild(*m_root, parent);
  if (!from) return kAttributeNoParent;
  return TreeDeleteDescendant(*from, name) ? kAttributeDone : kAttributeNoName;
}

int ZyAttributeTree::ClearChildren(const AttributeAddress& at) {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  // Only the children go; the node itself stays and its time is renewed.
  if (!found.target) return found.code;
  found.target->children.clear();
  found.target->updated = Now();
  return kAttributeDone;
}

int ZyAttributeTree::RemoveOlderThan(const AttributeAddress& at, uint32_t age_ms,
                                     size_t& removed) {
  std::lock_guard<std::mutex> lock(m_lock);
  const Found found = Resolve(at);
  removed = 0;
  if (!found.target) return found.code;
  const uint32_t now = Now();
  auto& children = found.target->children;
  // A child exactly age_ms old survives, since the test is strictly greater; remove_if keeps the
  // survivors in order and leaves the rest past `old`.
  const auto old = std::remove_if(children.begin(), children.end(), [&](const auto& child) {
    return ElapsedMs(now, child->updated) > age_ms;
  });
  // e.g. 5 children of which 2 are too old: old sits 3 from the start, so end - old = 2.
  removed = static_cast<size_t>(children.end() - old);
  children.erase(old, children.end());
  return kAttributeDone;
}

int ZyAttributeTree::DumpCollection(std::u16string_view name, std::u16string& out) const {
  std::lock_guard<std::mutex> lock(m_lock);
  // The collection is a top-level node found by the root's basis; out is cleared only on success,
  // so a miss leaves it untouched.
  const AttributeNode* collection = TreeFindChild(*m_root, name);
  if (!collection) return kAttributeNoName;
  out.clear();
  TreeDumpValues(*collection, out);
  return kAttributeDone;
}

void ZyAttributeTree::Set(std::u16string_view name, std::u16string_view value) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Set and Get match top-level children by name, even when the root searches by value.
  for (auto& child : m_root->children) {
    if (child->name == name) {
      child->value.assign(value);
      child->updated = Now();
      return;
    }
  }
  auto node = std::make_unique<AttributeNode>();
  node->name.assign(name);
  node->value.assign(value);
  node->updated = Now();
  m_root->children.push_back(std::move(node));
}

std::optional<std::u16string> ZyAttributeTree::Get(std::u16string_view name) const {
  std::lock_guard<std::mutex> lock(m_lock);
  for (const auto& child : m_root->children) {
    if (child->name == name) return child->value;
  }
  return std::nullopt;
}

size_t ZyAttributeTree::Count() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_root->children.size();
}

std::u16string ZyAttributeTree::Dump() const {
  std::lock_guard<std::mutex> lock(m_lock);
  std::u16string text;
  // Writes one "name:value \n" line per top-level node; deeper nodes are not listed.
  for (const auto& child : m_root->children) text += child->name + u":" + child->value + u" \n";
  return text;
}

}  // namespace zy
