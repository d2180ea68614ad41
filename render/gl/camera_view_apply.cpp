// The camera view reaching the state manager on the main tick.
#include "render/gl/camera_view_apply.hpp"

#include "base/rotation.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {

void ApplyCameraView(ZyStateManager& state, const CameraView& view) {
  state.SetCameraTransform(view.transform);
  if (!view.fieldOfViewDegrees) return;
  const float degrees = *view.fieldOfViewDegrees;
  if (!state.Projection().SetFieldOfView(DegreesToRadians(degrees))) {
    LogLinePair(u"Camera field of view refused (degrees)", FormatDouble("%g", degrees));
  }
}

}  // namespace zy
