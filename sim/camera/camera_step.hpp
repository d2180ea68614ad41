// CameraStep: the camera update at the end of every physics step. It runs
// the camera entity's camera (made with its start values when the entity
// has none) and publishes the view transform, with the field of view
// unless the camera is locked, to the hand-over the main tick takes them
// from. Without a camera entity it publishes nothing and the last view
// stays. Runs under the world lock, as the step does.
#pragma once

#include <cstdint>

#include "scene/camera_hand_over.hpp"
#include "sim/camera/camera_set.hpp"
#include "sim/physics_processor.hpp"

namespace zy {

class ZyWorldData;

class CameraStep {
 public:
  CameraStep(ZyCameras& cameras, const ZyWorldData& world, CameraHandOver& hand_over)
      : m_cameras(cameras), m_world(world), m_handOver(hand_over) {}

  void Update(uint32_t clock_ms);

 private:
  ZyCameras& m_cameras;
  const ZyWorldData& m_world;
  CameraHandOver& m_handOver;
};

}  // namespace zy
