// Script commands of the render device and state manager: swap interval,
// clip planes, clear and preview colours, view rotation, screen size,
// screenshots (render_commands.cpp); lights, fog and the material lock
// (lighting_commands.cpp).
#pragma once

namespace zy {

class ZyCommandProcessor;
class ZyStateManager;

// Registers both families.
void RegisterRenderCommands(ZyCommandProcessor& commands, ZyStateManager& state);
void RegisterLightingCommands(ZyCommandProcessor& commands, ZyStateManager& state);

}  // namespace zy
