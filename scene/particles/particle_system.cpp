// Particle system records and the sprite frames cut from their atlas.
#include "scene/particles/particle_system.hpp"

#include <algorithm>

#include "scene/particles/particle_material.hpp"
#include "scene/particles/particle_random.hpp"
#include "scene/records/particle_key.hpp"
#include "scene/records/record_stream.hpp"

namespace zy {
namespace {

constexpr size_t kParticleKeyBytes = 4 + 4 + 12 * 4;

// The square quad of one sprite frame, centred on its origin, corners in
// the order the batch's indices expect: lower left, lower right, upper
// left, upper right.
std::unique_ptr<CZyMesh> ParticleSpriteQuad(float size, float u0, float v0, float u1, float v1) {
  auto mesh = std::make_unique<CZyMesh>();
  mesh->format = std::make_unique<CZyVertex>();
  mesh->format->normals = 0;
  mesh->format->texCoordSets = 1;
  mesh->format->stride = mesh->format->ComputeStride();
  mesh->bufferMode = kBufferModeClient;
  mesh->vertexCount = 4;
  const float h = size * 0.5f;
  mesh->vertices = {-h, -h, 0, u0, v1, h, -h, 0, u1, v1, -h, h, 0, u0, v0, h, h, 0, u1, v0};
  mesh->floatCount = static_cast<int32_t>(mesh->vertices.size());
  mesh->strideBytes = mesh->format->stride * 4;
  mesh->indices.type = kIndexType16;
  mesh->indices.indices16 = {2, 1, 0, 1, 2, 3};
  mesh->bounds = ZyBox({-h, -h, 0}, {h, h, 0});
  return mesh;
}

}  // namespace

ZyParticleSystem::ZyParticleSystem()
    : keys(std::make_shared<ParticleKeyTable>()), sprites(std::make_shared<ParticleSprites>()) {}

ZyParticleSystem::~ZyParticleSystem() = default;

bool ZyParticleSystem::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  int32_t version = kRecordVersion;
  ParticleSettings& p = settings;
  s.Int(version);
  if (s.Reading() && (version < 1 || version > kRecordVersion)) return false;
  s.Text(p.name).Byte(p.sequentialFrames);
  if (!s.Ok() || !SerializeIntervals(file, version)) return false;
  s.Float(p.spriteSizeMax).Float(p.spriteSizeMin).Text(p.textureName);
  s.Int(p.spriteCount).Int(p.grid).Int(p.blendMode).Int(p.emitterShape).Floats(p.emitterSize);
  if (!s.Ok()) return false;
  if (s.Reading() && (p.grid < 1 || p.grid > kParticleGridLimit)) return false;
  return SerializeKeys(file);
}

// Version 2 stored each interval in 8 bytes; only the low 4 are used.
bool ZyParticleSystem::SerializeIntervals(ZyFileIO& file, int32_t version) {
  RecordStream s(file);
  ParticleSettings& p = settings;
  for (int32_t* value :
       {&p.frameIntervalMax, &p.frameIntervalMin, &p.emissionIntervalMax, &p.emissionIntervalMin}) {
    s.Int(*value);
    int32_t high = 0;
    if (s.Reading() && version == 2) s.Int(high);
  }
  return s.Ok();
}

bool ZyParticleSystem::SerializeKeys(ZyFileIO& file) {
  RecordStream s(file);
  int32_t count = static_cast<int32_t>(keys->size());
  if (s.Writing()) {
    s.Int(count);
    for (const ParticleKeyPoint& point : *keys) {
      ZyParticleKey key;
      key.timeMs = point.timeMs;
      key.values = point.values;
      s.Record(key);
    }
    return s.Ok();
  }
  s.Int(count);
  // The count is checked against the bytes left before anything is sized by it.
  if (!s.Ok() || count < 0 || static_cast<size_t>(count) > file.Remaining() / kParticleKeyBytes) {
    return false;
  }
  auto table = std::make_shared<ParticleKeyTable>();
  table->reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count && s.Ok(); ++i) {
    ZyParticleKey key;
    if (!s.Record(key).Ok()) break;
    table->push_back({key.timeMs, key.values});
  }
  if (!s.Ok()) return false;
  keys = std::move(table);
  return true;
}

// Row j, column k is frame j * grid + k. All frames of one system share one
// size rule: the maximum when the range is empty, else drawn in it.
void ZyParticleSystem::BuildSprites(ZyRandom& random) {
  const ParticleSettings& p = settings;
  const int32_t grid = std::clamp(p.grid, 1, kParticleGridLimit);
  auto built = std::make_shared<ParticleSprites>();
  built->reserve(static_cast<size_t>(grid * grid));
  const float cell = 1.0f / static_cast<float>(grid);
  for (int32_t j = 0; j < grid; ++j) {
    for (int32_t k = 0; k < grid; ++k) {
      const int32_t size =
          p.spriteSizeMax - p.spriteSizeMin <= 0.0f
              ? ParticleWholeUnits(p.spriteSizeMax)
              : ParticleWholeUnits(p.spriteSizeMin) +
                    ParticleRandomBelow(random,
                                        ParticleWholeUnits(p.spriteSizeMax - p.spriteSizeMin));
      auto sprite = ParticleSpriteQuad(static_cast<float>(size), k * cell, j * cell, (k + 1) * cell,
                                       (j + 1) * cell);
      sprite->material = MakeParticleMaterial(p.textureName, p.blendMode);
      built->push_back(std::move(sprite));
    }
  }
  sprites = std::move(built);
}

int32_t ZyParticleSystem::UsableSprites() const {
  return UsableSpriteCount(settings.spriteCount, sprites.get());
}

int32_t UsableSpriteCount(int32_t sprite_count, const ParticleSprites* sprites) {
  const int32_t built = sprites ? static_cast<int32_t>(sprites->size()) : 0;
  if (built == 0) return 0;
  return std::clamp(sprite_count, 1, built);
}

}  // namespace zy
