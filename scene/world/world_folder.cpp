// Folder export order and the identifier mapping of folder imports.
#include "scene/world/world_folder.hpp"

#include <unordered_map>

#include "platform/log.hpp"

namespace zy {
namespace {

using FolderIdMap = std::unordered_map<int32_t, int32_t>;  // identifier in the file -> here

// New identifiers for the primary objects first (they fill `bases`), then
// for the references, whose base moves with it when it was imported too.
void RenumberImportedObjects(ZyWorldData& world,
                             std::vector<std::unique_ptr<ZyWorldObject>>& objects,
                             FolderIdMap& bases, FolderIdMap& every) {
  // Primary objects are renumbered in a first pass, so every base in the import has its new
  // identifier in `bases` before any reference is handled. For example, file identifiers 5
  // (primary) and 9 (reference to 5) become 40 and 41 when the world hands out 40 then 41, and the
  // reference's base becomes 40.
  for (auto& object : objects) {
    if (object->IsReference()) continue;
    const int32_t old_id = object->id;
    object->id = world.NextIdentifier();
    // emplace keeps the first mapping, so when two file objects share an identifier, links to it
    // follow the first of them.
    bases.emplace(old_id, object->id);
    every.emplace(old_id, object->id);
  }
  for (auto& object : objects) {
    if (!object->IsReference()) continue;
    // A base not found in `bases` is left unchanged, so the reference keeps pointing at an object
    // already in this world.
    const auto base = bases.find(object->referenceBase);
    if (base != bases.end()) object->referenceBase = base->second;
    const int32_t old_id = object->id;
    object->id = world.NextIdentifier();
    every.emplace(old_id, object->id);
  }
}

// Links keep their order. A link naming no object of the import is dropped rather than left naming
// an unrelated object of this world.
void RemapImportedLinks(ZyWorldObject& object, const FolderIdMap& every) {
  std::vector<int32_t> kept;
  for (int32_t link : object.links) {
    const auto found = every.find(link);
    if (found != every.end()) kept.push_back(found->second);
  }
  object.links = std::move(kept);
}

// Runs after the primaries are added, so FindById finds a base imported in the same call as well
// as one already in the world. Without a meshed base, the reference stays meshless and is logged.
void ShareImportedBaseMesh(const ZyWorldData& world, ZyWorldObject& reference) {
  if (reference.mesh) return;
  const ZyWorldObject* base = world.FindById(reference.referenceBase);
  if (base && base->mesh) {
    reference.mesh = base->mesh;
  } else {
    LogLinePair(u"reference error cant find base mesh:", reference.Name());
  }
}

}  // namespace

std::vector<ZyWorldObject*> FolderObjects(const ZyWorldData& world, std::u16string_view folder) {
  std::vector<ZyWorldObject*> found;
  for (ZyWorldObject* object : world.Objects()) {
    if (object->folder == folder) found.push_back(object);
  }
  return found;
}

std::vector<ZyWorldObject*> ImportFolderObjects(ZyWorldData& world,
                                                std::vector<std::unique_ptr<ZyWorldObject>> objects,
                                                std::u16string_view folder) {
  // Null entries are erased first, because the renumbering passes dereference every element.
  std::erase(objects, nullptr);
  FolderIdMap bases;
  FolderIdMap every;
  RenumberImportedObjects(world, objects, bases, every);
  std::vector<ZyWorldObject*> added;
  // Primaries are added first, so a reference's base is filed before ShareImportedBaseMesh looks
  // it up. Objects moved out in the first pass are null in the second, which the !object test
  // skips.
  for (const bool references : {false, true}) {
    for (auto& object : objects) {
      if (!object || object->IsReference() != references) continue;
      if (!folder.empty()) object->folder = std::u16string(folder);
      RemapImportedLinks(*object, every);
      if (references) ShareImportedBaseMesh(world, *object);
      added.push_back(world.AddPlaced(std::move(object)));
    }
  }
  return added;
}

}  // namespace zy
