// Hand-built bytes of particle system files for tests and fuzz seeds,
// written field by field in file order (not through the engine's writer).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/record_bytes.hpp"

namespace zy::testing {

struct PsyKeyFixture {
  int32_t timeMs = 0;
  std::array<float, 12> values{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
};

struct PsySystemFixture {
  int32_t version = 3;
  std::u16string name = u"Smoke";
  uint8_t sequential = 1;
  int32_t frameMax = 100, frameMin = 100;
  int32_t emissionMax = 50, emissionMin = 50;
  float sizeMax = 2.0f, sizeMin = 2.0f;
  std::u16string texture = u"smoke.png";
  int32_t spriteCount = 4, grid = 2, blend = 2;
  int32_t shape = 0;
  std::array<float, 3> emitterSize{0, 0, 0};
  std::vector<PsyKeyFixture> keys{{0, {}}, {1000, {}}};
  // Set: the key count written instead of keys.size().
  std::optional<int32_t> keyCount;
};

inline RecordBytes PsySystemRecord(const PsySystemFixture& f) {
  RecordBytes b;
  b.I32(f.version).Text(f.name).U8(f.sequential);
  for (int32_t interval : {f.frameMax, f.frameMin, f.emissionMax, f.emissionMin}) {
    b.I32(interval);
    if (f.version == 2) b.I32(0x7A7A7A7A);  // the high half nothing reads
  }
  b.F32(f.sizeMax).F32(f.sizeMin).Text(f.texture);
  b.I32(f.spriteCount).I32(f.grid).I32(f.blend).I32(f.shape);
  b.Floats({f.emitterSize[0], f.emitterSize[1], f.emitterSize[2]});
  b.I32(f.keyCount.value_or(static_cast<int32_t>(f.keys.size())));
  for (const PsyKeyFixture& key : f.keys) {
    b.I32(3).I32(key.timeMs);
    for (float v : key.values) b.F32(v);
  }
  return b;
}

// `count` set: the system count written instead of systems.size().
inline RecordBytes PsyFile(const std::vector<PsySystemFixture>& systems,
                           std::optional<int32_t> count = std::nullopt) {
  RecordBytes b;
  b.I32(1).I32(count.value_or(static_cast<int32_t>(systems.size())));
  for (const auto& system : systems) b.Append(PsySystemRecord(system));
  return b;
}

}  // namespace zy::testing
