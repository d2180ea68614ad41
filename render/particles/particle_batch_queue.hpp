// Drawing particle system copies in the frame: a copy is updated for the
// view's camera (its quads face it) and its batch joins the frame's queues
// like any mesh, at the identity (its vertices are in world space), its
// distance measured from the point the batch was made at. For the PARTICLE
// modifiers, under the world gate while the frame is queued.
#pragma once

#include <cstdint>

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

// Gives back the texture use the batch's first draw took; for the owner
// before it destroys the copy.
void ReleaseParticleBatchTextures(ZyParticleSystemCopy& copy, ZyTextureDB& textures);

}  // namespace zy
