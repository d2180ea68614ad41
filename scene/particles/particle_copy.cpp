// A running particle system copy: emission and the template it follows.
// Ageing and the batch are in particle_batch.cpp.
#include "scene/particles/particle_copy.hpp"

#include "base/rotation.hpp"
#include "platform/clock.hpp"
#include "scene/particles/particle_random.hpp"
#include "scene/particles/particle_system_db.hpp"

namespace zy {

ZyParticleSystemCopy::ZyParticleSystemCopy(const ZyParticleSystem& source, uint32_t generation,
                                           uint32_t now_ms) {
  TakeTemplate(source, generation, now_ms);
}

ZyParticleSystemCopy::~ZyParticleSystemCopy() = default;

// The keys and sprites are shared with the template, and the particles and batch are dropped, so
// the next Update rebuilds the batch. The emitter matrix, the position-only flag and the emitting
// flag are kept across a reload.
void ZyParticleSystemCopy::TakeTemplate(const ZyParticleSystem& source, uint32_t generation,
                                        uint32_t now_ms) {
  m_settings = source.settings;
  m_keys = source.keys;
  m_sprites = source.sprites;
  m_usableSprites = source.UsableSprites();
  m_generation = generation;
  m_lastEmissionMs = now_ms;
  m_nextIntervalMs = m_settings.emissionIntervalMax;
  m_particles.clear();
  m_batch.reset();
  m_liveCount = 0;
}

void ZyParticleSystemCopy::Refresh(const ZyParticleSystemDB& db, uint32_t now_ms) {
  // The template is looked up only once per database reload.
  if (db.Generation() == m_generation) return;
  if (const ZyParticleSystem* source = db.FindByName(m_settings.name)) {
    TakeTemplate(*source, db.Generation(), now_ms);
    return;
  }
  // Taking the new generation means a name missing from the reloaded file is not searched for
  // again until the next reload.
  m_generation = db.Generation();  // orphaned: its shared keys and sprites stay
}

int ZyParticleSystemCopy::UpdateAndDraw(ZyParticleSystemDB& db, uint32_t now_ms,
                                        const Matrix4& camera) {
  // Refresh runs before Update, so a batch cleared by a reload is rebuilt within this same call.
  Refresh(db, now_ms);
  return Update(now_ms, camera, db.Random());
}

int ZyParticleSystemCopy::Update(uint32_t now_ms, const Matrix4& camera, ZyRandom& random) {
  EmitWhenDue(now_ms, random);
  // The batch is created lazily, both on the first update and after TakeTemplate resets it.
  if (!m_batch) CreateBatch();
  m_liveCount = AgeAndBatch(now_ms, camera, random);
  return m_liveCount;
}

// One particle at most per update, once strictly more than the interval
// has passed since the last.
void ZyParticleSystemCopy::EmitWhenDue(uint32_t now_ms, ZyRandom& random) {
  if (!m_emitting) return;
  const int64_t since = ElapsedMs(now_ms, m_lastEmissionMs);
  // The emitter waits for strictly more than the interval: with an interval of 100 and the last
  // emission at 1000, 1100 emits nothing and 1101 emits.
  if (since <= m_nextIntervalMs) return;
  EmitParticle(now_ms, random);
  m_lastEmissionMs = now_ms;
  const ParticleSettings& p = m_settings;
  // The next interval is the minimum plus a draw below the spread. The int64 cast keeps max minus
  // min from overflowing int32.
  m_nextIntervalMs =
      p.emissionIntervalMin +
      ParticleRandomBelow(random, int64_t(p.emissionIntervalMax) - p.emissionIntervalMin);
}

void ZyParticleSystemCopy::EmitParticle(uint32_t now_ms, ZyRandom& random) {
  const ParticleSettings& p = m_settings;
  ZyParticle particle;
  particle.frameDurationMs =
      p.frameIntervalMin +
      ParticleRandomBelow(random, int64_t(p.frameIntervalMax) - p.frameIntervalMin);
  particle.birthMs = now_ms;
  particle.frameChangeMs = now_ms;
  particle.matrix = m_emitter;
  // The particle gets a random turn of whole degrees, from 0 to 359, about its local y axis.
  RotateLocal(particle.matrix, RotationY(float(ParticleRandomBelow(random, 360))));
  const bool random_frame = !p.sequentialFrames && m_usableSprites >= 2;
  // At birth a random frame may be any usable sprite, unlike the later picks in AdvanceFrame.
  particle.frame = random_frame ? ParticleRandomBelow(random, m_usableSprites) : 0;
  const Vector3 offset = EmitterOffset(random);
  // The offset is added straight to the translation, so it is not turned by the emitter's
  // orientation or by the random yaw.
  particle.matrix[12] += offset.x;
  particle.matrix[13] += offset.y;
  particle.matrix[14] += offset.z;
  m_particles.push_back(particle);
}

// A sphere places the particle up to its radius away in a random
// direction (in tenths of a unit); a box anywhere within its half sizes.
Vector3 ZyParticleSystemCopy::EmitterOffset(ZyRandom& random) const {
  const ParticleSettings& p = m_settings;
  const std::array<float, 3>& size = p.emitterSize;
  if (p.emitterShape == kParticleShapeSphere && size[0] > 0.0f) {
    // The distance is drawn in tenths of a unit: for radius 2.5 the bound is 25 tenths.
    const float d = float(ParticleRandomBelow(random, ParticleWholeUnits(10.0f * size[0]))) * 0.1f;
    const float yaw = float(ParticleRandomBelow(random, 360));
    const float pitch = float(ParticleRandomBelow(random, 360));
    // The distance along z is turned about y by the yaw, then about x by the pitch.
    const Vector3 turned = RotateDirection(RotationY(yaw), {0.0f, 0.0f, d});
    return RotateDirection(RotationX(pitch), turned);
  }
  // Other shapes get no offset, and so does a sphere whose radius is 0 or less.
  if (p.emitterShape != kParticleShapeBox) return {};
  Vector3 offset;
  float* axes[3] = {&offset.x, &offset.y, &offset.z};
  for (size_t i = 0; i < 3; ++i) {
    const float h = size[i];
    if (h == 0.0f) continue;
    *axes[i] = float(ParticleRandomBelow(random, ParticleWholeUnits(20.0f * h))) * 0.1f - h;
  }
  return offset;
}

}  // namespace zy
