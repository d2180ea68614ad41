// Registers the frame renderer's commands: render targets, screen quads,
// the custom pipeline, and the scene's switches and background visuals.
#pragma once

namespace zy {

class ZyCommandProcessor;
class ZyScene;
class ZyVisualDB;

void RegisterSceneCommands(ZyCommandProcessor& commands, ZyScene& scene, ZyVisualDB& visuals);
// The render target, screen quad and pipeline event commands (part of the above).
void RegisterPipelineCommands(ZyCommandProcessor& commands, ZyScene& scene);

}  // namespace zy
