// ZyCameras: the camera records of the entities and the camera entity, the
// one entity whose camera makes the view. A record lives as long as its
// entity: the set watches the entity database and drops the record, and
// the binding, the moment the entity is removed, so an entity created
// later (even one that is given the freed uid or memory) has no camera
// and is never followed by mistake. All of it is used under the world
// lock: the commands on the main tick, the update on the physics step,
// removals from either. Destroy it before the entity database.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "sim/camera/camera_record.hpp"

namespace zy {

class ZyEntity;
class ZyEntityWorld;

class ZyCameras {
 public:
  explicit ZyCameras(ZyEntityWorld& entities);
  ~ZyCameras();
  ZyCameras(const ZyCameras&) = delete;
  ZyCameras& operator=(const ZyCameras&) = delete;

  // The entity's record, made with the start values when it has none.
  ZyCamera& Ensure(const ZyEntity& entity);
  ZyCamera* Find(const ZyEntity& entity);
  size_t Count() const { return m_records.size(); }

  // The camera entity; nullptr unbinds.
  void Bind(ZyEntity* entity) { m_bound = entity; }
  ZyEntity* Bound() const { return m_bound; }
  // The camera entity's uid, 0 without one.
  uint32_t BoundUid() const;

  ZyEntityWorld& Entities() { return m_entities; }

 private:
  void Forget(const ZyEntity& entity);

  ZyEntityWorld& m_entities;
  uint32_t m_observerId = 0;
  ZyEntity* m_bound = nullptr;
  std::unordered_map<const ZyEntity*, std::unique_ptr<ZyCamera>> m_records;
};

}  // namespace zy
