// Particle system files (".psy"): int version (1), int system count, then
// the system records. A file is read whole before anything uses it: the
// count must fit the bytes left, every record must read, and a file that
// fails gives no systems at all.
#pragma once

#include <memory>
#include <vector>

#include "scene/particles/particle_system.hpp"

namespace zy {

class ZyRandom;

using ParticleSystemList = std::vector<std::unique_ptr<ZyParticleSystem>>;

// The systems of the file, their sprites built; false (and `out` empty)
// when the file stops short or holds a refused record.
bool ReadParticleSystemFile(ZyFileIO& file, ZyRandom& random, ParticleSystemList& out);
// Version 1, the count, each system as a version 3 record.
bool WriteParticleSystemFile(ZyFileIO& file, const std::vector<ZyParticleSystem*>& systems);

}  // namespace zy
