// CameraHandOver: where the camera code leaves the camera's world transform
// (it runs with the physics step) and the main tick picks it up for the
// frame. The engine owns it; the lock is its own and never leaves it.
#pragma once

#include <mutex>

#include "base/matrix4.hpp"

namespace zy {

class CameraHandOver {
 public:
  void Publish(const Matrix4& camera) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_camera = camera;
  }
  Matrix4 Take() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_camera;
  }

 private:
  mutable std::mutex m_mutex;
  Matrix4 m_camera = kIdentityMatrix4;
};

}  // namespace zy
