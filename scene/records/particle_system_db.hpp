// ZyParticleSystemDB: the database of particle systems.
#pragma once

namespace zy {

class ZyParticleSystemDB {
 public:
  virtual ~ZyParticleSystemDB() = default;
  bool HasPreview() const { return false; }
};

}  // namespace zy
