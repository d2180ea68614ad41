// The entity-level modifiers and animation managers.
#include "scene/animation/entity_animation.hpp"

#include <algorithm>

#include "scene/records/upper_key.hpp"

namespace zy {

ZyAnimationManager* ZyEntityAnimation::FindManager(std::u16string_view visual) {
  // Both sides are compared through UpperKey, so names match in any case; the first match is
  // returned.
  const std::u16string key = UpperKey(visual);
  for (const auto& manager : m_managers) {
    if (UpperKey(manager->Visual()) == key) return manager.get();
  }
  return nullptr;
}

ZyAnimationManager& ZyEntityAnimation::AddManager(std::unique_ptr<ZyAnimationManager> manager) {
  // Removing first means AddManager never leaves two managers for one visual; the returned
  // reference points at the owned object, so it survives the vector growing.
  RemoveManager(manager->Visual());
  m_managers.push_back(std::move(manager));
  return *m_managers.back();
}

bool ZyEntityAnimation::RemoveManager(std::u16string_view visual) {
  const std::u16string key = UpperKey(visual);
  // erase_if returns the number removed, so true means at least one manager was removed.
  return std::erase_if(m_managers, [&](const auto& manager) {
           return UpperKey(manager->Visual()) == key;
         }) > 0;
}

}  // namespace zy
