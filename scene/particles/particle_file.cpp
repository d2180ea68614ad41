// Reading and writing particle system files.
#include "scene/particles/particle_file.hpp"

#include "scene/records/record_stream.hpp"

namespace zy {
namespace {

constexpr int32_t kParticleFileVersion = 1;
// The smallest record: version, empty name, frame flag, four 4-byte
// intervals, two sizes, empty texture name, sprite count, grid, blend,
// shape, emitter size and a key count of 0.
constexpr size_t kParticleRecordMinBytes = 4 + 4 + 1 + 16 + 8 + 4 + 12 + 4 + 12 + 4;

}  // namespace

bool ReadParticleSystemFile(ZyFileIO& file, ZyRandom& random, ParticleSystemList& out) {
  out.clear();
  RecordStream s(file);
  int32_t version = 0;
  int32_t count = 0;
  s.Int(version).Int(count);
  if (!s.Ok() || count < 0 ||
      static_cast<size_t>(count) > file.Remaining() / kParticleRecordMinBytes) {
    return false;
  }
  ParticleSystemList systems;
  systems.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto system = std::make_unique<ZyParticleSystem>();
    if (!system->Serialize(file)) return false;
    system->BuildSprites(random);
    systems.push_back(std::move(system));
  }
  out = std::move(systems);
  return true;
}

bool WriteParticleSystemFile(ZyFileIO& file, const std::vector<ZyParticleSystem*>& systems) {
  RecordStream s(file);
  int32_t version = kParticleFileVersion;
  int32_t count = static_cast<int32_t>(systems.size());
  s.Int(version).Int(count);
  for (ZyParticleSystem* system : systems) {
    if (!s.Ok() || !system->Serialize(file)) return false;
  }
  return s.Ok();
}

}  // namespace zy
