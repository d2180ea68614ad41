// Camera records by entity, and the camera entity, kept in step with the
// entity database's removals.
#include "sim/camera/camera_set.hpp"

#include "scene/entity/entity_world.hpp"

namespace zy {

ZyCameras::ZyCameras(ZyEntityWorld& entities) : m_entities(entities) {
  m_observerId = m_entities.AddRemoveObserver([this](ZyEntity& entity) { Forget(entity); });
}

ZyCameras::~ZyCameras() { m_entities.RemoveRemoveObserver(m_observerId); }

ZyCamera& ZyCameras::Ensure(const ZyEntity& entity) {
  std::unique_ptr<ZyCamera>& record = m_records[&entity];
  if (!record) record = std::make_unique<ZyCamera>();
  return *record;
}

ZyCamera* ZyCameras::Find(const ZyEntity& entity) {
  const auto found = m_records.find(&entity);
  return found == m_records.end() ? nullptr : found->second.get();
}

uint32_t ZyCameras::BoundUid() const { return m_bound ? m_bound->Uid() : 0; }

void ZyCameras::Forget(const ZyEntity& entity) {
  m_records.erase(&entity);
  if (m_bound == &entity) m_bound = nullptr;
}

}  // namespace zy
