// ExportWldFolder and ImportWldFolder: folders of world objects written to
// and read from folder files. File names come from scripts (which a server
// may send), so only plain names are taken: exports land in the per-user
// folder; imports are looked for there first, then below the asset path
// (file bin first). A file is read whole before anything is added, so a
// damaged one leaves the world as it was. The world lock is held while the
// world is read or changed, not while a file is read.
#pragma once

namespace zy {

class AssetSystem;
class WorldGate;
class ZyCommandProcessor;
class ZyWorldData;
struct EngineFolders;

struct WorldFolderContext {
  ZyWorldData* world = nullptr;
  // The per-user folder (held by reference, as the engine keeps it).
  const EngineFolders* folders = nullptr;
  // Imports not in the per-user folder are opened below its asset path;
  // none: the per-user folder only.
  const AssetSystem* assets = nullptr;
  WorldGate* gate = nullptr;  // none in unit tests
};

void RegisterWorldFolderCommands(ZyCommandProcessor& commands, WorldFolderContext context);

}  // namespace zy
