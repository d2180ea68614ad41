// ControlBindings: the control events of the entities and the controls
// target, the entity whose events the tick evaluates. Events live as long
// as their entity: the bindings watch the entity database and drop an
// entity's events, and clear the target when it is that entity, the moment
// it is removed, so an entity given the freed uid later takes no controls
// by mistake. Used under the world lock; destroy it before the database.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ui/input/control_event.hpp"

namespace zy {

class ZyEntity;
class ZyEntityWorld;

class ControlBindings {
 public:
  // `target` is where the controls target's uid is kept (-1: none); it
  // outlives the bindings.
  ControlBindings(ZyEntityWorld& entities, int64_t& target);
  virtual ~ControlBindings();
  ControlBindings(const ControlBindings&) = delete;
  ControlBindings& operator=(const ControlBindings&) = delete;

  // Numbers the event with the entity's running count, drops the entity's
  // events of the same key, trigger and action, and appends it.
  void Add(const ZyEntity& entity, ControlEvent event);
  // The entity's events in the order added; nullptr when it has none.
  std::vector<ControlEvent>* Events(const ZyEntity& entity);

  int64_t Target() const { return m_target; }
  void SetTarget(int64_t uid) { m_target = uid; }
  // The target's entity; a uid that names none clears the target.
  ZyEntity* TargetEntity();

  ZyEntityWorld& Entities() { return m_entities; }

 private:
  struct EntityControls {
    std::vector<ControlEvent> events;
    int32_t nextSerial = 0;
  };
  void Forget(const ZyEntity& entity);

  ZyEntityWorld& m_entities;
  int64_t& m_target;
  uint32_t m_observerId = 0;
  std::unordered_map<const ZyEntity*, EntityControls> m_controls;
};

}  // namespace zy
