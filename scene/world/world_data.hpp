// ZyWorldData (m_worldData): the static world. World objects are filed by
// identifier, by upper-case name, by folder and by reference base in 10000
// buckets each; objects of an always-drawn class with something to draw
// are also kept in the always-drawn list, which the frame walks every time.
// Identifiers count up from 1; one given back by a deleted object is not
// handed out again before the world is unloaded. The world data has no
// lock of its own: commands take the world lock, as entity commands do.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/keyed_table.hpp"
#include "scene/world/oct_tree.hpp"
#include "scene/world/world_object.hpp"

namespace zy {

class ZyWorldData {
 public:
  static constexpr uint32_t kBuckets = 10000;
  enum Key : size_t { kIdKey = 0, kNameKey = 1, kFolderKey = 2, kReferenceKey = 3 };
  // Called with each primary object's mesh as the world is unloaded, so the
  // texture database can release what its material holds.
  using ReleaseMesh = std::function<void(CZyMesh&)>;

  ZyWorldData();
  virtual ~ZyWorldData();
  ZyWorldData(const ZyWorldData&) = delete;
  ZyWorldData& operator=(const ZyWorldData&) = delete;

  ZyWorldObject* FindById(int32_t id) const;
  // Any letter case; the newest object of that name.
  ZyWorldObject* FindByName(std::u16string_view name) const;
  // Every object, in table order (bucket by bucket of the identifier key).
  std::vector<ZyWorldObject*> Objects() const;
  // Exactly that folder text, newest first.
  std::vector<ZyWorldObject*> InFolder(std::u16string_view folder) const;
  // The references drawing the mesh of the object with identifier `base`.
  std::vector<ZyWorldObject*> ReferencesOf(int32_t base) const;
  // Oldest first.
  const std::vector<ZyWorldObject*>& AlwaysDrawn() const { return m_alwaysDrawn; }
  size_t Count() const { return m_table.Size(); }

  // Files the object under every key (and the always-drawn list when it
  // qualifies).
  ZyWorldObject* File(std::unique_ptr<ZyWorldObject> object);
  // Files the object, adds its collision triangles to the octree and places
  // its region there (the editing commands' way in). The octree is created
  // when there is none and rebuilt larger when the object's bounds leave it.
  ZyWorldObject* AddPlaced(std::unique_ptr<ZyWorldObject> object);
  // The triangles of a filed object's mesh (not its sub-meshes), owned by its
  // identifier: none without a mesh, with the mesh's no-collision flag, or
  // with bounds that are not finite (logged).
  void AddCollisionGeometry(ZyWorldObject& object);
  // A region with an extent in x or y lists the object in the octree's
  // leaves and takes it off the always-drawn list (class 0); an empty one
  // leaves its class as it is.
  void PlaceObjectRegion(ZyWorldObject& object);
  // Files the object again under the always-drawn list when it now qualifies
  // (a reference once its base's mesh is attached), or takes it off.
  void RefileAlwaysDrawn(ZyWorldObject& object);
  // Unfiles and destroys the object; every link to it, its triangles and
  // its region entries in the octree go too.
  void Remove(ZyWorldObject* object);
  // A primary object takes its references with it. False: no such object.
  bool Delete(std::u16string_view name);
  int32_t NextIdentifier();
  // The empty world: no octree, every object destroyed (each primary mesh
  // handed to `release` first), identifiers from 1 again.
  void Unload(const ReleaseMesh& release = {});
  void ClearAllObjects() { Unload(m_releaseMesh); }
  void SetReleaseMesh(ReleaseMesh release) { m_releaseMesh = std::move(release); }

  // The meshes of the objects that are not references, in table order.
  std::vector<CZyMesh*> PrimaryObjectMeshes() const;

  // Unloads (through the SetReleaseMesh release), then files `objects` in order
  // (a world read whole from a file before anything here is unloaded);
  // references take their base's mesh ("reference error cant find base
  // mesh:" when there is none).
  void Replace(std::vector<std::unique_ptr<ZyWorldObject>> objects,
               std::unique_ptr<ZyOctTree> tree = nullptr);

  // The octree, or null (none until a world file or an editor brings one).
  ZyOctTree* Tree() const { return m_tree.get(); }
  void SetTree(std::unique_ptr<ZyOctTree> tree);

  // The identifier of the object SetWldCurSelection chose (0: none).
  int32_t selectedId = 0;
  // ForceRenderWorld's flag: kept for scripts; nothing in drawing reads it.
  bool forceRender = false;

 private:
  std::vector<TableKey> KeysOf(const ZyWorldObject& object) const;
  void DropFromAlwaysDrawn(const ZyWorldObject* object);
  void DropLinksTo(int32_t id);
  ZyOctTree& EnsureTree();
  // A larger tree holding every filed object's triangles and regions, built
  // once; false (logged, the tree kept) when no finite size holds `bounds`.
  bool GrowTreeFor(const ZyBox& bounds);

  ZyKeyedTable<ZyWorldObject> m_table;
  std::unique_ptr<ZyOctTree> m_tree;
  std::vector<ZyWorldObject*> m_alwaysDrawn;
  std::unordered_set<int32_t> m_retiredIds;  // deleted since the last unload
  int32_t m_nextId = 1;
  ReleaseMesh m_releaseMesh;
};

}  // namespace zy
