// Queueing particle batches.
#include "render/particles/particle_batch_queue.hpp"

#include "render/frame/scene_queue.hpp"
#include "render/mesh/material_textures.hpp"
#include "scene/modifier/modifier.hpp"
#include "scene/particles/particle_system_db.hpp"

namespace zy {

// Returns false when the copy has no batch or its index list is empty; otherwise the batch is
// queued with the identity matrix and the copy's reference point.
bool QueueParticleBatch(SceneQueue& queue, ZyParticleSystemCopy& copy) {
  CZyMesh* batch = copy.Batch();
  if (!batch || batch->indices.Count() == 0) return false;
  MeshQueueOptions options;
  options.referencePoint = copy.BatchReference();
  return queue.QueueMesh(*batch, kIdentity16, options);
}

int DrawParticleCopy(SceneQueue& queue, ZyParticleSystemCopy& copy, ZyParticleSystemDB& db,
                     uint32_t now_ms) {
  // The live count comes from the update and is returned whether or not the batch was queued.
  const int live = copy.UpdateAndDraw(db, now_ms, queue.View().camera);
  QueueParticleBatch(queue, copy);
  return live;
}

void DrawNodeParticles(SceneQueue& queue, ParticleModifierData& data, const Matrix4& node_world,
                       ZyParticleSystemDB& db, uint32_t frame_ms) {
  ZyParticleSystemCopy& copy = *data.copy;
  // For a position-only emitter, only the node's world position is taken; the emitter keeps its
  // own rotation and scale.
  if (copy.PositionOnly()) {
    Matrix4 emitter = copy.EmitterMatrix();
    SetMatrixPosition(emitter, MatrixPosition(node_world));
    copy.SetEmitterMatrix(emitter);
  } else {
    copy.SetEmitterMatrix(node_world);
  }
  // A node reached more than once in one frame updates its particles once but queues the batch
  // each time.
  if (data.updatedFrameMs != frame_ms) {
    copy.UpdateAndDraw(db, frame_ms, queue.View().camera);
    data.updatedFrameMs = frame_ms;
  }
  QueueParticleBatch(queue, copy);
}

void ReleaseParticleBatchTextures(ZyParticleSystemCopy& copy, ZyTextureDB& textures) {
  CZyMesh* batch = copy.Batch();
  if (!batch || !batch->material) return;
  // Every slot of the batch's material gives its texture back to the database.
  for (TextureSlot& slot : batch->material->slots) ReleaseSlotTexture(slot, textures);
}

}  // namespace zy
