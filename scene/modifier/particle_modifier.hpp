// The PARTICLE modifiers of a list: switching their emission off and
// counting their live particles (for DisableParticlesOnNode and
// ModifierToDyn); adding and drawing them is the renderer's.
#pragma once

#include <cstddef>

#include "scene/modifier/modifier.hpp"

namespace zy {

// Sets the emitting flag of every particle copy of the list; how many.
size_t SetParticlesEmitting(ModifierList& list, bool on);
// Live particles over every particle copy of the list.
int LiveParticles(const ModifierList& list);

}  // namespace zy
