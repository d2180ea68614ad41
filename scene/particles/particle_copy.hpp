// ZyParticleSystemCopy: one running instance of a particle system, as a
// PARTICLE modifier holds it. It takes its template's settings and shares
// its keys and sprites; it owns its live particles and its batch, the one
// mesh of camera-facing quads all its particles are drawn with. The owner
// sets the emitter matrix every frame and calls UpdateAndDraw once per
// drawn frame, then queues the batch (render/particles). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/matrix4.hpp"
#include "base/vector3.hpp"
#include "scene/particles/particle_system.hpp"

namespace zy {

class ZyParticleSystemDB;
class ZyRandom;

struct ZyParticle {
  Matrix4 matrix = kIdentityMatrix4;  // the emitter's at birth, turned and offset
  int32_t frame = 0;                  // sprite frame
  uint32_t birthMs = 0;
  uint32_t frameChangeMs = 0;
  int32_t frameDurationMs = 0;
};

class ZyParticleSystemCopy {
 public:
  // Emitting, last emission = now, next emission after the emission maximum.
  ZyParticleSystemCopy(const ZyParticleSystem& source, uint32_t generation, uint32_t now_ms);
  virtual ~ZyParticleSystemCopy();
  ZyParticleSystemCopy(const ZyParticleSystemCopy&) = delete;
  ZyParticleSystemCopy& operator=(const ZyParticleSystemCopy&) = delete;

  const ParticleSettings& Settings() const { return m_settings; }
  const std::u16string& Name() const { return m_settings.name; }

  void SetEmitterMatrix(const Matrix4& matrix) { m_emitter = matrix; }
  const Matrix4& EmitterMatrix() const { return m_emitter; }
  // Set: the node modifier moves only the emitter's translation.
  void SetPositionOnly(bool on) { m_positionOnly = on; }
  bool PositionOnly() const { return m_positionOnly; }
  // Off: no new particles; the live ones finish their lives.
  void SetEmitting(bool on) { m_emitting = on; }
  bool Emitting() const { return m_emitting; }

  // Once per drawn frame: takes the reloaded template of its name when the
  // database was reloaded, then Update with the database's generator.
  int UpdateAndDraw(ZyParticleSystemDB& db, uint32_t now_ms, const Matrix4& camera);
  // Emission, ageing, sprite frames and the batch; the live count.
  int Update(uint32_t now_ms, const Matrix4& camera, ZyRandom& random);
  // When the database's generation differs from the one this copy was made
  // at: starts again from the template of its name (no live particles, a
  // new batch), or keeps its own data when the new file lacks the name.
  void Refresh(const ZyParticleSystemDB& db, uint32_t now_ms);

  // The particles drawn in the last update.
  int LiveCount() const { return m_liveCount; }
  const std::vector<ZyParticle>& Particles() const { return m_particles; }
  // Null before the first update; holds no indices when nothing is alive.
  CZyMesh* Batch() { return m_batch.get(); }
  const CZyMesh* Batch() const { return m_batch.get(); }
  // Where the batch's distance from the camera is measured: the emitter
  // position at the batch's creation.
  Point3 BatchReference() const { return m_batchReference; }

 private:
  void TakeTemplate(const ZyParticleSystem& source, uint32_t generation, uint32_t now_ms);
  void EmitWhenDue(uint32_t now_ms, ZyRandom& random);
  void EmitParticle(uint32_t now_ms, ZyRandom& random);
  Vector3 EmitterOffset(ZyRandom& random) const;
  void AdvanceFrame(ZyParticle& particle, uint32_t now_ms, ZyRandom& random) const;
  void CreateBatch();
  // Ages every particle, drops the dead and writes the quads of the others.
  int AgeAndBatch(uint32_t now_ms, const Matrix4& camera, ZyRandom& random);

  ParticleSettings m_settings;
  std::shared_ptr<const ParticleKeyTable> m_keys;
  std::shared_ptr<const ParticleSprites> m_sprites;
  int32_t m_usableSprites = 0;
  uint32_t m_generation = 0;
  Matrix4 m_emitter = kIdentityMatrix4;
  bool m_positionOnly = false;
  bool m_emitting = true;
  uint32_t m_lastEmissionMs = 0;
  int32_t m_nextIntervalMs = 0;
  std::vector<ZyParticle> m_particles;
  std::unique_ptr<CZyMesh> m_batch;
  Point3 m_batchReference;
  int m_liveCount = 0;
};

}  // namespace zy
