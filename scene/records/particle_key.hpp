// ZyParticleKey: the state a particle reaches at an age: twelve values
// (rotation, offset, scale, colour; their meaning belongs to the particle
// systems) at a time in milliseconds from the particle's birth.
#pragma once

#include <array>
#include <cstdint>

#include "assets/file_io.hpp"

namespace zy {

class ZyParticleKey : public ZyFileIO {
 public:
  static constexpr size_t kValueCount = 12;

  ZyParticleKey() = default;
  ~ZyParticleKey() override;
  bool Serialize(ZyFileIO& file) override;

  int32_t timeMs = 0;
  std::array<float, kValueCount> values{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
};

}  // namespace zy
