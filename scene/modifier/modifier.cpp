// The modifier list of a node or an entity.
#include "scene/modifier/modifier.hpp"

#include <algorithm>

namespace zy {

// The returned reference is invalidated by a later Add, since the vector may reallocate.
ZyModifier& ModifierList::Add(int32_t kind, ModifierData data, std::u16string name) {
  m_items.push_back(ZyModifier{std::move(name), kind, std::move(data)});
  return m_items.back();
}

// A linear scan; the earliest modifier of the kind in list order wins.
ZyModifier* ModifierList::Find(int32_t kind) {
  for (ZyModifier& modifier : m_items) {
    if (modifier.kind == kind) return &modifier;
  }
  return nullptr;
}

const ZyModifier* ModifierList::Find(int32_t kind) const {
  for (const ZyModifier& modifier : m_items) {
    if (modifier.kind == kind) return &modifier;
  }
  return nullptr;
}

size_t ModifierList::RemoveKind(int32_t kind) {
  return std::erase_if(m_items, [kind](const ZyModifier& m) { return m.kind == kind; });
}

size_t ModifierList::Count(int32_t kind) const {
  return static_cast<size_t>(std::count_if(m_items.begin(), m_items.end(),
                                           [kind](const ZyModifier& m) { return m.kind == kind; }));
}

// The first TRANSFORM is overwritten in place. When none exists, or the first one holds other
// data, FindData gives null and a new TRANSFORM is appended.
void SetTransformModifier(ModifierList& list, const Matrix4& matrix) {
  if (auto* data = list.FindData<TransformModifierData>(kModifierTransform)) {
    data->matrix = matrix;
    return;
  }
  list.Add(kModifierTransform, TransformModifierData{matrix});
}

}  // namespace zy
