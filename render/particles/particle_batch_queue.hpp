// Drawing particle system copies in the frame: a copy is updated for the
// view's camera (its quads face it) and its batch joins the frame's queues
// like any mesh, at the identity (its vertices are in world space), its
// distance measured from the point the batch was made at. For the PARTICLE
// modifiers, under the world gate while the frame is queued.
#pragma once

#include <cstdint>

#include "base/matrix4.hpp"

namespace zy {

class SceneQueue;
class ZyParticleSystemCopy;
class ZyParticleSystemDB;
class ZyTextureDB;

// False when the copy has nothing to draw or the queue refused the batch.
bool QueueParticleBatch(SceneQueue& queue, ZyParticleSystemCopy& copy);

// Update (following a reloaded database) for the queue's view, then queue
// the batch; the copy's live count.
int DrawParticleCopy(SceneQueue& queue, ZyParticleSystemCopy& copy, ZyParticleSystemDB& db,
                     uint32_t now_ms);

struct ParticleModifierData;

// A PARTICLE modifier's copy for one view: its emitter follows the node
// (only the translation when the copy is position-only), it is updated once
// per frame (the first view of the frame), and its batch is queued.
void DrawNodeParticles(SceneQueue& queue, ParticleModifierData& data, const Matrix4& node_world,
                       ZyParticleSystemDB& db, uint32_t frame_ms);

// Gives back the texture use the batch's first draw took; for the owner
// before it destroys the copy.
void ReleaseParticleBatchTextures(ZyParticleSystemCopy& copy, ZyTextureDB& textures);

}  // namespace zy
