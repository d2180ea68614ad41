// Joins meshes to the rest of the engine: the visual-file loader behind
// LoadSystemFile and the load batch's "dvb" kind, the mesh-processing
// commands, and the world objects and visuals as the texture database's
// users (the world-object texture commands, reinit), and the particle
// system files into the particle database. The loaders, their
// mesh renderer and the users live as long as the handlers that use them.
#pragma once

namespace zy {

class AssetSystem;
class Clock;
class WorldGate;
class ZyCommandProcessor;
class ZyParticleSystemDB;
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
  WorldGate* gate = nullptr;  // taken by the world-object texture commands
  // Loaded by LoadSystemFile's ".psy" branch, drawing from the scripts'
  // generator; none: that branch logs that it cannot load the kind.
  ZyParticleSystemDB* particles = nullptr;
};

void ConnectMeshes(const MeshConnections& c);

}  // namespace zy
