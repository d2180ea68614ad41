// The shader commands: creating shaders, their constants, hooks and render
// states, and the shader lists of materials, world objects and the frame.
#pragma once

namespace zy {

class WorldGate;
class ZyCommandProcessor;
class ZyShaderDB;
class ZyVisualDB;
class ZyWorldData;

struct ShaderCommandContext {
  ZyShaderDB* shaders = nullptr;
  ZyVisualDB* visuals = nullptr;
  ZyWorldData* world = nullptr;
  WorldGate* gate = nullptr;  // taken while world objects' materials change; may be null
};

// CreateShader is trusted-only: a script from a server cannot hand the
// driver's compiler a program.
void RegisterShaderCommands(ZyCommandProcessor& commands, const ShaderCommandContext& context);

}  // namespace zy
