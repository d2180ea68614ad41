// The world object commands that need no drawing: unloading, deleting,
// the selection, and the queries into dynamic values; with them the
// per-object drawing settings (world_mesh_commands.hpp). Each takes the
// world lock while it runs, as the entity commands do.
#pragma once

namespace zy {

class WorldGate;
class ZyCommandProcessor;
class ZyWorldData;

void RegisterWorldCommands(ZyCommandProcessor& commands, ZyWorldData& world, WorldGate* gate);

}  // namespace zy
