// Control events per entity and the controls target.
#include "ui/input/control_bindings.hpp"

#include <algorithm>
#include <utility>

#include "scene/entity/entity_world.hpp"

namespace zy {

ControlBindings::ControlBindings(ZyEntityWorld& entities, int64_t& target)
    : m_entities(entities), m_target(target) {
  // The observer captures this; the destructor removes it by the id kept here.
  m_observerId = m_entities.AddRemoveObserver([this](ZyEntity& entity) { Forget(entity); });
}

ControlBindings::~ControlBindings() { m_entities.RemoveRemoveObserver(m_observerId); }

void ControlBindings::Add(const ZyEntity& entity, ControlEvent event) {
  // operator[] creates the entity's entry on first use, starting at serial 0.
  EntityControls& controls = m_controls[&entity];
  // The serial counts every Add for the entity, replaced events included: adding the same key,
  // trigger and action twice keeps one event, numbered 1, at the end.
  event.serial = controls.nextSerial++;
  std::vector<ControlEvent>& events = controls.events;
  events.erase(std::remove_if(events.begin(), events.end(),
                              [&event](const ControlEvent& e) {
                                return e.key == event.key && e.trigger == event.trigger &&
                                       e.action == event.action;
                              }),
               events.end());
  events.push_back(std::move(event));
}

std::vector<ControlEvent>* ControlBindings::Events(const ZyEntity& entity) {
  const auto it = m_controls.find(&entity);
  return it == m_controls.end() ? nullptr : &it->second.events;
}

ZyEntity* ControlBindings::TargetEntity() {
  if (m_target < 0) return nullptr;
  // A uid above 32 bits cannot name an entity, so it clears the target just as an unknown uid
  // does.
  ZyEntity* entity = m_target <= int64_t(UINT32_MAX) ? m_entities.FindByUid(uint32_t(m_target))
                                                     : nullptr;
  if (!entity) m_target = -1;
  return entity;
}

void ControlBindings::Forget(const ZyEntity& entity) {
  // The target is cleared only when it holds this entity's uid; the entity's events are dropped
  // either way.
  if (m_target >= 0 && int64_t(entity.Uid()) == m_target) m_target = -1;
  m_controls.erase(&entity);
}

}  // namespace zy
