// The pick and point queries into the world: Get3DSelectionFrom2D (under
// the pointer), Get3DSelectionFrom2DXY (under a given screen position),
// Set3Dfrom2DSelectionRange (the pick ray's length), CamInvisibleProjectile
// (a shot straight ahead from the camera) and GetPriorityWorldObject.
// Each takes the world gate while it reads.
#pragma once

#include <functional>
#include <optional>

namespace zy {

class WorldGate;
class ZyCommandProcessor;
class ZyEntityWorld;
class ZyStateManager;
class ZyWorldData;

struct PointerPosition {
  int x = 0;  // window pixels from the top left
  int y = 0;
};

struct WorldPickContext {
  ZyStateManager* state = nullptr;  // camera, projection and screen size
  ZyWorldData* world = nullptr;
  ZyEntityWorld* entities = nullptr;
  WorldGate* gate = nullptr;
  // The pointer over the window; none before it has moved there.
  std::function<std::optional<PointerPosition>()> pointer;
  // The camera entity, which the camera's own shots pass through (0: none).
  // Called under the world gate.
  std::function<uint32_t()> cameraEntityUid;
};

void RegisterWorldPickCommands(ZyCommandProcessor& commands, WorldPickContext context);

}  // namespace zy
