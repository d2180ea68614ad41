// The script commands of the asset system: file bins, the asset and
// streaming paths, awaited bins and asynchronous load batches. The engine
// registers them into its command processor at start-up.
#pragma once

namespace zy {

class AssetSystem;
class ZyCommandProcessor;

void RegisterAssetCommands(ZyCommandProcessor& commands, AssetSystem& assets);

}  // namespace zy
