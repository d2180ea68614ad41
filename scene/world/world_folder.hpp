// Folders of world objects moved between worlds: the objects of a folder as
// a folder file writes them, and objects read from a folder file added to
// the world with identifiers of this world. References point at their base
// by identifier and links at other objects, so both are carried across
// through the identifiers the import hands out.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "scene/world/world_data.hpp"

namespace zy {

// The objects whose folder text is exactly `folder`, in table order.
std::vector<ZyWorldObject*> FolderObjects(const ZyWorldData& world, std::u16string_view folder);

// Adds every object as a placed object with the next identifiers of the
// world, in the folder `folder` unless it is empty. Primary objects come
// first, so a reference finds its base's new identifier (and shares its
// mesh) wherever it stood in the file; a base from outside the import keeps
// its identifier. Links follow the objects of the import and are dropped
// when they name an object outside it. Returns the objects added.
std::vector<ZyWorldObject*> ImportFolderObjects(ZyWorldData& world,
                                                std::vector<std::unique_ptr<ZyWorldObject>> objects,
                                                std::u16string_view folder);

}  // namespace zy
