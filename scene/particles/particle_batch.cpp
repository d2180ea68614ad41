// Ageing the particles of a copy and writing them into its batch: per live
// particle one quad of its sprite frame, turned to face the camera, placed
// at the particle's position moved by its offset, scaled and coloured by
// its key values. The vertices are in world space.
#include <algorithm>

#include "base/rotation.hpp"
#include "platform/clock.hpp"
#include "scene/particles/particle_copy.hpp"
#include "scene/particles/particle_keys.hpp"
#include "scene/particles/particle_material.hpp"
#include "scene/particles/particle_random.hpp"

namespace zy {
namespace {

constexpr int32_t kParticleBatchStride = 3 + 4 + 2;  // position, colour, one coordinate set
constexpr int64_t kParticleBatchFirstRoom = 4096;    // quads; the batch grows past it as needed

// The key offset in the particle's own frame after the key turns about x,
// then y, then z (each about the axis as the earlier turns left it): as a
// row vector it passes through the z, y and x turns, then the particle's
// axes, into world space.
Vector3 ParticleTurnedOffset(const Matrix4& particle, const ParticleValues& v) {
  Vector3 offset{v[kParticleOffset], v[kParticleOffset + 1], v[kParticleOffset + 2]};
  const float* turn = &v[kParticleRotation];
  if (turn[2] != 0.0f) offset = RotateDirection(RotationZ(turn[2]), offset);
  if (turn[1] != 0.0f) offset = RotateDirection(RotationY(turn[1]), offset);
  if (turn[0] != 0.0f) offset = RotateDirection(RotationX(turn[0]), offset);
  return RotateDirection(particle, offset);
}

// Four corners of the sprite through the camera's axes scaled by the key
// scale, at `position`; colour and texture coordinates per corner.
void WriteParticleQuad(float* out, const CZyMesh& sprite, const Matrix4& camera, Vector3 position,
                       const ParticleValues& v) {
  const float* corner = sprite.vertices.data();
  const int32_t stride = sprite.format->stride;
  const float sx = v[kParticleScale], sy = v[kParticleScale + 1], sz = v[kParticleScale + 2];
  for (int i = 0; i < 4; ++i, corner += stride, out += kParticleBatchStride) {
    const float x = corner[0] * sx, y = corner[1] * sy, z = corner[2] * sz;
    out[0] = position.x + x * camera[0] + y * camera[4] + z * camera[8];
    out[1] = position.y + x * camera[1] + y * camera[5] + z * camera[9];
    out[2] = position.z + x * camera[2] + y * camera[6] + z * camera[10];
    out[3] = v[kParticleColour];
    out[4] = v[kParticleColour + 1];
    out[5] = v[kParticleColour + 2];
    out[6] = 1.0f;
    out[7] = corner[3];
    out[8] = corner[4];
  }
}

void WriteParticleQuadIndices(uint32_t* out, uint32_t quad) {
  const uint32_t base = quad * 4;
  out[0] = base + 2;
  out[1] = base + 1;
  out[2] = base;
  out[3] = base + 1;
  out[4] = base + 2;
  out[5] = base + 3;
}

}  // namespace

// Room for the particles one life can hold at the fastest emission; a
// minimum of 0 or less counts as 1 ms instead of dividing by it.
void ZyParticleSystemCopy::CreateBatch() {
  const int64_t life = std::max<int64_t>(0, ParticleLifeMs(*m_keys));
  const int64_t fastest = std::max<int64_t>(1, m_settings.emissionIntervalMin);
  const int64_t room = std::min(life / fastest + 5, kParticleBatchFirstRoom);
  m_batch = std::make_unique<CZyMesh>();
  CZyMesh& batch = *m_batch;
  batch.format = std::make_unique<CZyVertex>();
  batch.format->normals = 0;
  batch.format->colour = 1;
  batch.format->texCoordSets = 1;
  batch.format->stride = batch.format->ComputeStride();
  batch.bufferMode = kBufferModeClient;
  batch.strideBytes = batch.format->stride * 4;
  batch.vertices.reserve(size_t(room) * 4 * kParticleBatchStride);
  batch.indices.type = kIndexType32;
  batch.indices.indices32.reserve(size_t(room) * 6);
  batch.material = MakeParticleMaterial(m_settings.textureName, m_settings.blendMode);
  m_batchReference = MatrixPosition(m_emitter);
}

// Sequential frames step and wrap; random frames never pick the last
// sprite after birth (a draw below count - 1).
void ZyParticleSystemCopy::AdvanceFrame(ZyParticle& particle, uint32_t now_ms,
                                        ZyRandom& random) const {
  if (particle.frameDurationMs == 0) return;
  if (int64_t(ElapsedMs(now_ms, particle.frameChangeMs)) <= particle.frameDurationMs) return;
  if (m_settings.sequentialFrames) {
    particle.frame = m_usableSprites > 0 ? (particle.frame + 1) % m_usableSprites : 0;
  } else if (m_usableSprites < 2) {
    particle.frame = 0;
  } else {
    particle.frame = ParticleRandomBelow(random, m_usableSprites - 1);
  }
  particle.frameChangeMs = now_ms;
}

int ZyParticleSystemCopy::AgeAndBatch(uint32_t now_ms, const Matrix4& camera, ZyRandom& random) {
  CZyMesh& batch = *m_batch;
  const size_t most = m_particles.size();
  batch.vertices.resize(most * 4 * kParticleBatchStride);
  batch.indices.indices32.resize(most * 6);
  float* vertex = batch.vertices.data();
  uint32_t* index = batch.indices.indices32.data();
  const ParticleSprites& sprites = *m_sprites;
  ParticleValues values;
  size_t kept = 0;
  for (size_t i = 0; i < most; ++i) {
    ZyParticle& particle = m_particles[i];
    const int64_t age = ElapsedMs(now_ms, particle.birthMs);
    if (!ParticleValuesAt(*m_keys, age, values)) continue;  // outlived its keys
    AdvanceFrame(particle, now_ms, random);
    if (kept != i) m_particles[kept] = particle;
    Vector3 position = MatrixPosition(particle.matrix);
    if (values[kParticleOffset] != 0.0f || values[kParticleOffset + 1] != 0.0f ||
        values[kParticleOffset + 2] != 0.0f) {
      position += ParticleTurnedOffset(particle.matrix, values);
    }
    const size_t frame = size_t(std::clamp(particle.frame, 0, std::max(m_usableSprites, 1) - 1));
    if (frame < sprites.size()) {
      WriteParticleQuad(vertex, *sprites[frame], camera, position, values);
    } else {
      std::fill(vertex, vertex + 4 * kParticleBatchStride, 0.0f);  // a system without sprites
    }
    WriteParticleQuadIndices(index, uint32_t(kept));
    vertex += 4 * kParticleBatchStride;
    index += 6;
    ++kept;
  }
  m_particles.resize(kept);
  batch.vertices.resize(kept * 4 * kParticleBatchStride);
  batch.indices.indices32.resize(kept * 6);
  batch.vertexCount = int32_t(kept * 4);
  batch.floatCount = int32_t(batch.vertices.size());
  return int(kept);
}

}  // namespace zy
