// The camera update of the physics step and its hand-over.
#include "sim/camera/camera_step.hpp"

#include <optional>

#include "sim/camera/camera_update.hpp"

namespace zy {

void CameraStep::Update(uint32_t clock_ms) {
  ZyEntity* entity = m_cameras.Bound();
  if (!entity) return;
  ZyCamera& camera = m_cameras.Ensure(*entity);
  UpdateCameraView(camera, *entity, m_cameras.Entities(), m_world);
  const std::optional<float> field_of_view =
      camera.locked ? std::nullopt : std::optional<float>(camera.fieldOfView);
  m_handOver.Publish(KickedView(camera, clock_ms), field_of_view);
}

}  // namespace zy
