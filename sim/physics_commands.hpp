// The physics commands (SetPhysicsModel, SetForce, SetSlowMotion ...): thin
// handlers over the physics processor, its environment and the bodies of
// the entities it steps.
#pragma once

#include <functional>

#include "base/matrix4.hpp"

namespace zy {

class ZyCommandProcessor;
class ZyPhysicsProcessor;

struct PhysicsCommandContext {
  ZyPhysicsProcessor* processor = nullptr;
  std::function<void(float)> setMainTimeScale;  // slow motion reaches the game clock
  std::function<Matrix4()> camera;              // for camera-bound visuals
};

void RegisterPhysicsCommands(ZyCommandProcessor& commands, PhysicsCommandContext context);

}  // namespace zy
