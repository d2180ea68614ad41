// The collision commands: collision types, the spheres and rays of an
// entity, their events, collision packages and the world objects'
// collision flag. Thin handlers over the records of scene/entity and the
// world data; each runs under the world gate.
#pragma once

namespace zy {

class ZyCommandProcessor;
class ZyEntityWorld;
class ZyWorldData;
class WorldGate;

struct CollisionCommandContext {
  ZyEntityWorld* entities = nullptr;
  ZyWorldData* world = nullptr;
  WorldGate* gate = nullptr;  // null: the caller serialises (tests)
};

void RegisterCollisionCommands(ZyCommandProcessor& commands, const CollisionCommandContext& context);

}  // namespace zy
