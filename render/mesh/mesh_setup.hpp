// Joins meshes to the rest of the engine: the visual-file loader behind
// LoadSystemFile and the load batch's "dvb" kind, and the mesh-processing
// commands. The loader and its mesh renderer live as long as the handlers
// that use them.
#pragma once

namespace zy {

class AssetSystem;
class Clock;
class ZyCommandProcessor;
class ZyStateManager;
class ZyTextureDB;
class ZyVisualDB;
class ZyWorldData;

struct MeshConnections {
  ZyCommandProcessor& commands;
  AssetSystem& assets;
  ZyStateManager& state;
  ZyTextureDB& textures;
  ZyVisualDB& visuals;
  ZyWorldData& world;
  Clock& clock;
};

void ConnectMeshes(const MeshConnections& c);

}  // namespace zy
