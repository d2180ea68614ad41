// ZyParticleSystemDB (m_particleSystemDB): the particle system templates of
// the last particle system file loaded, filed by uid (1 upwards) and by
// exact name. A load replaces them all at once and counts a generation, so
// copies made before it can notice and follow the new templates. It also
// names the generator the copies draw their randomness from.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/keyed_table.hpp"
#include "platform/random.hpp"
#include "scene/particles/particle_copy.hpp"
#include "scene/particles/particle_file.hpp"

namespace zy {

class ZyParticleSystemDB {
 public:
  static constexpr uint32_t kBuckets = 100;
  static constexpr size_t kUidKey = 0;
  static constexpr size_t kNameKey = 1;

  ZyParticleSystemDB();
  virtual ~ZyParticleSystemDB();
  ZyParticleSystemDB(const ZyParticleSystemDB&) = delete;
  ZyParticleSystemDB& operator=(const ZyParticleSystemDB&) = delete;

  // Empties the database and files `systems` with uids from 1; the
  // generation moves on. Copies keep the keys and sprites they share.
  void Replace(ParticleSystemList systems);
  const ZyParticleSystem* FindByName(std::u16string_view name) const;
  const ZyParticleSystem* FindByUid(uint32_t uid) const;
  size_t Count() const { return m_table.Size(); }
  // Every template in uid order.
  std::vector<ZyParticleSystem*> Systems() const;
  uint32_t Generation() const { return m_generation; }

  // A new copy of the template `name`, or null when there is none.
  std::unique_ptr<ZyParticleSystemCopy> MakeCopy(std::u16string_view name, uint32_t now_ms) const;

  // The engine's generator once set (the scripts' own), else one of its own.
  void UseRandom(ZyRandom* random) { m_random = random ? random : &m_ownRandom; }
  ZyRandom& Random() { return *m_random; }

  // The particle preview screen is not built: never previewing.
  bool HasPreview() const { return false; }

 private:
  ZyKeyedTable<ZyParticleSystem> m_table;
  uint32_t m_generation = 0;
  ZyRandom m_ownRandom;
  ZyRandom* m_random = &m_ownRandom;
};

}  // namespace zy
