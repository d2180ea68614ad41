// Commands of the application shell: frame rate, world time, the start-up
// configuration file.
#pragma once

namespace zy {

class ZyEngine;
void RegisterAppCommands(ZyEngine& engine);

}  // namespace zy
