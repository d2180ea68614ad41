// The mesh-processing commands: WeldVisualNormals on a visual of the visual
// database; RemoveBiNormalsTangents, RemoveColorComponent and
// MergeVBuffersByTexture on the meshes of the world objects.
#pragma once

namespace zy {

class ZyCommandProcessor;
class ZyStateManager;
class ZyVisualDB;
class ZyWorldData;

void RegisterMeshCommands(ZyCommandProcessor& commands, ZyStateManager& state,
                          ZyVisualDB& visuals, ZyWorldData& world);

}  // namespace zy
