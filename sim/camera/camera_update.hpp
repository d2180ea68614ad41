// The camera update of one entity's camera, by camera type:
//  BASIC        view = entity transform x translation(offset).
//  FOLLOW       the look-at point is the followed entity (the target text
//               names another) raised by offset y, or the named node of the
//               named visual; the eye sits behind it by the zoom (offset z)
//               and to the side by offset x, turned about x by base pitch +
//               pitch (within the limits); with smoothing on and the entity
//               moving, the eye closes the gap to where the moving entity
//               puts it by the smoothing factor each step; with the collide
//               flag, world geometry between look-at point and eye pulls
//               the eye to the hit.
//  FIRSTPERSON  the eye is the named node of the named visual, moved by
//               the offset in the entity's axes, looking where the entity
//               faces (+z), turned by the pitch.
//  NONE         the view stays as it is.
//  The others   the FOLLOW frame without smoothing.
// The camera looks down its own -z axis; a positive pitch looks down.
#pragma once

#include <cstdint>

#include "base/matrix4.hpp"
#include "sim/camera/camera_record.hpp"

namespace zy {

class ZyEntity;
class ZyEntityWorld;
class ZyWorldData;

// Sets camera.view (and the work points) for the entity's camera. A missing
// node leaves the view unchanged and is logged once.
void UpdateCameraView(ZyCamera& camera, ZyEntity& entity, const ZyEntityWorld& entities,
                      const ZyWorldData& world);

// The view with the running kick applied at `clock_ms`; a pending kick
// starts here, a finished one stops.
Matrix4 KickedView(ZyCamera& camera, uint32_t clock_ms);

// A camera transform at `eye` looking at `target`, upright (world y up);
// `fallback` gives the orientation when the two points (nearly) meet or
// the view is straight up or down.
Matrix4 LookAtTransform(Vector3 eye, Vector3 target, const Matrix4& fallback);

}  // namespace zy
