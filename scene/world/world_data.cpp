// Filing, lookups, identifiers, removal and unloading of world objects.
#include "scene/world/world_data.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "scene/records/upper_key.hpp"

namespace zy {

// KeysOf must return its keys in this same order: id, name, folder, reference base.
ZyWorldData::ZyWorldData() : m_table(kBuckets, {u"id", u"name", u"folder", u"is_ref"}) {}

ZyWorldData::~ZyWorldData() = default;

std::vector<TableKey> ZyWorldData::KeysOf(const ZyWorldObject& object) const {
  return {static_cast<uint32_t>(object.id), object.Key(), object.folder,
          static_cast<uint32_t>(object.referenceBase)};
}

ZyWorldObject* ZyWorldData::FindById(int32_t id) const {
  // The id is cast to uint32_t as in KeysOf, so negative ids find the entries they were filed
  // under.
  return m_table.Find(kIdKey, static_cast<uint32_t>(id));
}

ZyWorldObject* ZyWorldData::FindByName(std::u16string_view name) const {
  return m_table.Find(kNameKey, UpperKey(name));
}

std::vector<ZyWorldObject*> ZyWorldData::Objects() const { return m_table.Items(kIdKey); }

std::vector<ZyWorldObject*> ZyWorldData::InFolder(std::u16string_view folder) const {
  const TableKey key{std::u16string(folder)};
  std::vector<ZyWorldObject*> found;
  // Only the bucket the folder hashes to is scanned; the exact comparison drops other folders
  // sharing that bucket.
  for (ZyWorldObject* object : m_table.Bucket(kFolderKey, TableKeyHash(key) % kBuckets)) {
    if (object->folder == folder) found.push_back(object);
  }
  return found;
}

std::vector<ZyWorldObject*> ZyWorldData::ReferencesOf(int32_t base) const {
  std::vector<ZyWorldObject*> found;
  // Bases below 1 give an empty list without searching.
  if (base < 1) return found;
  const auto bucket = static_cast<uint32_t>(base) % kBuckets;
  for (ZyWorldObject* object : m_table.Bucket(kReferenceKey, bucket)) {
    if (object->referenceBase == base) found.push_back(object);
  }
  return found;
}

ZyWorldObject* ZyWorldData::File(std::unique_ptr<ZyWorldObject> object) {
  if (!object) return nullptr;
  // Keys are taken before the object is moved into the table.
  std::vector<TableKey> keys = KeysOf(*object);
  ZyWorldObject* filed = m_table.Add(std::move(object), std::move(keys));
  // A failed Add yields null, which is returned as is and never enters the always-drawn list.
  if (filed && filed->FiledAsAlwaysDrawn()) m_alwaysDrawn.push_back(filed);
  return filed;
}

void ZyWorldData::RefileAlwaysDrawn(ZyWorldObject& object) {
  // Dropping first keeps the pointer in the list at most once, even when it still qualifies.
  DropFromAlwaysDrawn(&object);
  if (object.FiledAsAlwaysDrawn()) m_alwaysDrawn.push_back(&object);
}

void ZyWorldData::DropFromAlwaysDrawn(const ZyWorldObject* object) {
  std::erase(m_alwaysDrawn, object);
}

void ZyWorldData::DropLinksTo(int32_t id) {
  for (ZyWorldObject* object : Objects()) std::erase(object->links, id);
}

void ZyWorldData::Remove(ZyWorldObject* object) {
  if (!object || !m_table.Contains(object)) return;
  // The id is copied first because Take destroys the object.
  const int32_t id = object->id;
  DropFromAlwaysDrawn(object);
  m_table.Take(object);  // destroyed here
  // Links, tree owners and id reuse are cleared only once no other object still holds this id.
  if (!FindById(id)) {
    m_retiredIds.insert(id);
    DropLinksTo(id);
    if (m_tree) m_tree->RemoveOwner(id);
  }
}

bool ZyWorldData::Delete(std::u16string_view name) {
  ZyWorldObject* object = FindByName(name);
  if (!object) return false;
  if (!object->IsReference()) {
    // ReferencesOf fills its own vector first, so the loop does not walk the bucket it removes
    // from; references go before their base.
    for (ZyWorldObject* reference : ReferencesOf(object->id)) Remove(reference);
  }
  Remove(object);
  return true;
}

int32_t ZyWorldData::NextIdentifier() {
  // With m_nextId 1, id 2 filed and id 3 retired, this returns 4; retired ids are never handed out
  // again until Unload clears them.
  ++m_nextId;
  while (FindById(m_nextId) || m_retiredIds.count(m_nextId) != 0) ++m_nextId;
  return m_nextId;
}

void ZyWorldData::SetTree(std::unique_ptr<ZyOctTree> tree) {
  m_tree = std::move(tree);
  if (!m_tree) return;
  // A leaf that splits hands the regions of its objects to the new leaves.
  m_tree->SetRegionLookup([this](int32_t id) -> std::optional<ZyBox> {
    const ZyWorldObject* object = FindById(id);
    if (!object) return std::nullopt;
    return object->region;
  });
}

void ZyWorldData::Unload(const ReleaseMesh& release) {
  m_tree.reset();
  if (release) {
    for (ZyWorldObject* object : Objects()) {
      // References take their base's mesh in Replace, so only primaries are passed to release,
      // keeping a shared mesh from being released through each reference.
      if (object->mesh && !object->IsReference()) release(*object->mesh);
    }
  }
  m_alwaysDrawn.clear();
  m_table.Clear();
  m_retiredIds.clear();
  m_nextId = 1;
  selectedId = 0;
}

std::vector<CZyMesh*> ZyWorldData::PrimaryObjectMeshes() const {
  std::vector<CZyMesh*> meshes;
  for (ZyWorldObject* object : Objects()) {
    if (object->mesh && !object->IsReference()) meshes.push_back(object->mesh.get());
  }
  return meshes;
}

void ZyWorldData::Replace(std::vector<std::unique_ptr<ZyWorldObject>> objects,
                          std::unique_ptr<ZyOctTree> tree) {
  Unload(m_releaseMesh);
  // The tree is set before filing, and every object is filed before references look up bases, so a
  // reference may come before its base in objects.
  SetTree(std::move(tree));
  std::vector<ZyWorldObject*> filed;
  for (auto& object : objects) filed.push_back(File(std::move(object)));
  for (ZyWorldObject* object : filed) {
    if (!object || !object->IsReference() || object->mesh) continue;
    const ZyWorldObject* base = FindById(object->referenceBase);
    if (base && base->mesh) {
      object->mesh = base->mesh;
      // Refiled because the always-drawn test ran in File before this mesh was set.
      RefileAlwaysDrawn(*object);
    } else {
      LogLinePair(u"reference error cant find base mesh:", object->Name());
    }
  }
}

}  // namespace zy
