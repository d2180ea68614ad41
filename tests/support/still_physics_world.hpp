// The world the physics-driven command tests run in: a command processor
// with a captured log, the entity database and world data, and the physics
// processor on a fake clock (stepped by hand, never started). The entity
// commands are registered with both clocks at 0.
#pragma once

#include "platform/clock.hpp"
#include "scene/entity/entity_commands.hpp"
#include "scene/entity/entity_world.hpp"
#include "scene/records/visual_db.hpp"
#include "scene/world/world_data.hpp"
#include "script/command_processor.hpp"
#include "sim/physics_processor.hpp"
#include "support/captured_log.hpp"
#include "support/still_entity_context.hpp"

namespace zy {

struct StillPhysicsWorld {
  StillPhysicsWorld() {
    RegisterEntityCommands(commands, StillEntityCommandContext(entities, visuals));
  }

  testing::CapturedLog log;
  ManualCommandClocks clocks;
  ZyCommandProcessor commands{clocks};
  ZyEntityWorld entities;
  ZyVisualDB visuals;
  ZyWorldData world;
  FakeClock clock{1000};
  WorldGate gate;
  ZyPhysicsProcessor processor{entities, world, gate, clock};
};

}  // namespace zy
