// Script commands of the render device and state manager: swap interval,
// clip planes, the level-of-detail basis, clear and preview colours, view
// rotation, screen size, screenshots (render_commands.cpp); lights, fog and
// the material lock (lighting_commands.cpp).
#pragma once

namespace zy {

class ZyCommandProcessor;
class ZyStateManager;
struct EngineFolders;

// Registers both families.
// Screenshots go into the per-user folder of `folders` (held by reference).
void RegisterRenderCommands(ZyCommandProcessor& commands, ZyStateManager& state,
                            const EngineFolders& folders);
void RegisterLightingCommands(ZyCommandProcessor& commands, ZyStateManager& state);

}  // namespace zy
