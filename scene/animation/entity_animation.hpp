// ZyEntityAnimation: what an entity carries for all its nodes: the
// entity-level modifiers (a TRANSFORM over every node, a LIGHT at the
// entity ...) and the animation managers of its bound visuals.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "scene/animation/animation_manager.hpp"
#include "scene/modifier/modifier.hpp"

namespace zy {

class ZyEntityAnimation {
 public:
  ModifierList& Modifiers() { return m_modifiers; }
  const ModifierList& Modifiers() const { return m_modifiers; }

  std::vector<std::unique_ptr<ZyAnimationManager>>& Managers() { return m_managers; }
  // The manager of that visual (any case), or nullptr.
  ZyAnimationManager* FindManager(std::u16string_view visual);
  // A second manager for a visual replaces the first.
  ZyAnimationManager& AddManager(std::unique_ptr<ZyAnimationManager> manager);
  bool RemoveManager(std::u16string_view visual);

 private:
  ModifierList m_modifiers;
  std::vector<std::unique_ptr<ZyAnimationManager>> m_managers;
};

}  // namespace zy
