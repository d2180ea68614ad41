// The commands that attach particle systems to the nodes of entities'
// visuals as PARTICLE modifiers, switch their emission off and remove them.
// Handlers run under the world gate, as the entity commands do.
#pragma once

#include "scene/entity/entity_command_support.hpp"

namespace zy {

class ZyCommandProcessor;
class ZyParticleSystemDB;
class ZyTextureDB;

struct ParticleCommandContext {
  EntityContextPtr entities;
  ZyParticleSystemDB* particles = nullptr;
  ZyTextureDB* textures = nullptr;  // gives back a removed batch's textures
};

void RegisterParticleCommands(ZyCommandProcessor& commands, ParticleCommandContext context);

}  // namespace zy
