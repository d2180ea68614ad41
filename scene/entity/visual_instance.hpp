// An entity's own copy of a database visual: a new ZyVisual with the
// source's name, key, uid and bounds whose nodes are instance nodes (sharing
// meshes and animation channels), linked to each other the way the source's
// nodes are. Moving or animating the copy leaves the database visual alone.
#pragma once

#include <memory>

#include "scene/records/visual.hpp"

namespace zy {

std::unique_ptr<ZyVisual> MakeVisualInstance(const ZyVisual& source);

}  // namespace zy
