// The per-object drawing settings of world objects: SetObjectToFollowCamera,
// SetLodType, SetWldBlend, SetAntiAliasAlpha, SetFadeRanges, and the ones
// chosen by texture name, SetWldSortHint and SetWldMaterialColor. A
// reference draws its base's mesh, so commands naming a reference change
// nothing and say to name the primary object. Registered with the world
// commands; each takes the world lock while it runs.
#pragma once

namespace zy {

class WorldGate;
class ZyCommandProcessor;
class ZyWorldData;

void RegisterWorldMeshCommands(ZyCommandProcessor& commands, ZyWorldData& world, WorldGate* gate);

}  // namespace zy
