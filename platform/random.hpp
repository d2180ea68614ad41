// The engine's random numbers: a small seeded generator with the classic C
// run-time sequence (values 0..32767), so scripted randomness is repeatable
// for a given seed and tests can seed it.
#pragma once

#include <cstdint>

namespace zy {

class ZyRandom {
 public:
  static constexpr int kMax = 32767;

  explicit ZyRandom(uint32_t seed = 1) : m_state(seed) {}
  void Seed(uint32_t seed) { m_state = seed; }
  // 0 .. kMax
  int Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }

 private:
  uint32_t m_state;
};

}  // namespace zy
