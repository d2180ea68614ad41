// ZyParticleKey record, written as version 3: version, time, twelve values.
#include "scene/records/particle_key.hpp"

#include "scene/records/record_stream.hpp"

namespace zy {
namespace {
constexpr int32_t kParticleKeyVersion = 3;
}

ZyParticleKey::~ZyParticleKey() = default;

// Versions 1 and 2 held the same fields in an older order that no sample
// file shows yet; until one does they are read with the current layout.
bool ZyParticleKey::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = kParticleKeyVersion;
  s.Int(version).Int(timeMs).Floats(values);
  return s.Ok();
}

}  // namespace zy
