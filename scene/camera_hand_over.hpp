// CameraHandOver: where the camera code leaves the camera's world transform
// and field of view (it runs with the physics step) and the main tick picks
// them up for the frame. The engine owns it; the lock is its own and never
// leaves it. A field of view is handed over once: a locked camera publishes
// none, and the projection keeps what it has.
#pragma once

#include <mutex>
#include <optional>

#include "base/matrix4.hpp"

namespace zy {

struct CameraView {
  Matrix4 transform = kIdentityMatrix4;
  std::optional<float> fieldOfViewDegrees;  // a new field of view, when there is one
};

class CameraHandOver {
 public:
  void Publish(const Matrix4& camera, std::optional<float> field_of_view_degrees = std::nullopt) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_view.transform = camera;
    if (field_of_view_degrees) m_view.fieldOfViewDegrees = field_of_view_degrees;
  }
  // The transform, and the field of view published since the last take.
  CameraView Take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    CameraView view = m_view;
    m_view.fieldOfViewDegrees.reset();
    return view;
  }

 private:
  std::mutex m_mutex;
  CameraView m_view;
};

}  // namespace zy
