// The particle system database.
#include "scene/particles/particle_system_db.hpp"

#include <algorithm>

namespace zy {

ZyParticleSystemDB::ZyParticleSystemDB() : m_table(kBuckets, {u"uid", u"name"}) {}

ZyParticleSystemDB::~ZyParticleSystemDB() = default;

void ZyParticleSystemDB::Replace(ParticleSystemList systems) {
  // The lock is held until the method returns, so the clear and every add happen under it.
  auto lock = m_table.Lock();
  m_table.Clear();
  uint32_t uid = 1;
  for (auto& system : systems) {
    // Uids restart at 1 on each load, so three systems get 1, 2 and 3. A uid kept from before a
    // reload may now name another template, and the generation bump below is what marks the
    // change.
    system->uid = uid++;
    // Keys go in the order kUidKey (0) then kNameKey (1), matching the names given to the table.
    std::vector<TableKey> keys{system->uid, system->settings.name};
    m_table.Add(std::move(system), std::move(keys));
  }
  ++m_generation;
}

const ZyParticleSystem* ZyParticleSystemDB::FindByName(std::u16string_view name) const {
  return m_table.Find(kNameKey, std::u16string(name));
}

const ZyParticleSystem* ZyParticleSystemDB::FindByUid(uint32_t uid) const {
  return m_table.Find(kUidKey, uid);
}

std::vector<ZyParticleSystem*> ZyParticleSystemDB::Systems() const {
  // The items are sorted afterwards, so callers get uid order whatever order the table returns.
  std::vector<ZyParticleSystem*> systems = m_table.Items(kUidKey);
  std::sort(systems.begin(), systems.end(),
            [](const ZyParticleSystem* a, const ZyParticleSystem* b) { return a->uid < b->uid; });
  return systems;
}

std::unique_ptr<ZyParticleSystemCopy> ZyParticleSystemDB::MakeCopy(std::u16string_view name,
                                                                   uint32_t now_ms) const {
  const ZyParticleSystem* source = FindByName(name);
  if (!source) return nullptr;
  // The copy is stamped with the current generation, so it can compare that against Generation()
  // later to notice a Replace.
  return std::make_unique<ZyParticleSystemCopy>(*source, m_generation, now_ms);
}

}  // namespace zy
