// ZyEntityWorld: the entity database. Entities are filed by uid, by name,
// by type and by public uid (puid, shared with a server) in 200 buckets
// each; a new entity gets the smallest uid from 1 upward not in use. The
// physics step walks every entity in the order they were added, the
// renderer walks the entities of one type. Removing leaves a hole in that
// order (walks skip it) that is closed once holes fill half of it, or a
// quarter when the order would otherwise have to grow. One re-entrant lock
// guards it; the physics thread and the main tick also share the world
// lock, so the main thread never deletes an entity under a running step. A
// thread that takes both takes the world lock first.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/keyed_table.hpp"
#include "scene/entity/entity.hpp"

namespace zy {

// Result codes of the property operations.
enum PropertyResult : int {
  kPropertyNoKey = 0,
  kPropertyDone = 1,
  kPropertyNoEntity = 2,
  kPropertyNoSet = 3,        // get and set on an entity without properties
  kPropertyNoSetDelete = 5,  // delete on an entity without properties
};

class ZyEntityWorld {
 public:
  static constexpr uint32_t kBuckets = 200;
  enum Key : size_t { kUidKey = 0, kNameKey = 1, kTypeKey = 2, kPuidKey = 3 };

  ZyEntityWorld();
  virtual ~ZyEntityWorld();
  ZyEntityWorld(const ZyEntityWorld&) = delete;
  ZyEntityWorld& operator=(const ZyEntityWorld&) = delete;

  // Numbers the entity, names an unnamed one "uid_<uid>", sets a puid
  // other than 0, and files it.
  ZyEntity* Add(std::unique_ptr<ZyEntity> entity, uint32_t puid = 0);
  // The newest entity of exactly that name, uid or puid; puid 0 finds none.
  ZyEntity* FindByName(std::u16string_view name) const;
  ZyEntity* FindByUid(uint32_t uid) const;
  ZyEntity* FindByPuid(uint32_t puid) const;
  // Unfiles and destroys the entity; false when it is not in the database.
  bool Remove(ZyEntity* entity);
  void RemoveAll();
  void ClearObjects() { RemoveAll(); }
  size_t Count() const;
  bool Contains(const ZyEntity* entity) const { return m_table.Contains(entity); }

  // Database order (oldest first). `visit` must not add or remove entities.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    auto lock = m_table.Lock();
    for (const Placed& placed : m_order) {
      if (placed.entity) visit(*placed.entity);
    }
  }
  // The same walk for the physics step: `visit` gets each entity with its
  // motion, and the motion `ahead` places further on in the order (nullptr
  // near the end or at a hole) so that a long walk can start loading it
  // early. A visit that uses only the motion leaves the entity's memory alone.
  template <typename Visit>
  void ForEachMotion(size_t ahead, Visit&& visit) const {
    auto lock = m_table.Lock();
    const size_t count = m_order.size();
    for (size_t i = 0; i < count; ++i) {
      const Placed& placed = m_order[i];
      const ZyEntityMotion* later = i + ahead < count ? m_order[i + ahead].motion : nullptr;
      if (placed.entity) visit(*placed.entity, *placed.motion, later);
    }
  }
  // The entities of exactly this type, newest first (the type bucket's
  // order). `visit` must not add or remove entities.
  template <typename Visit>
  void ForEachOfType(int32_t type, Visit&& visit) const {
    auto lock = m_table.Lock();
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
      if (it->entity && it->entity->Type() == type) visit(*it->entity);
    }
  }
  std::vector<ZyEntity*> EntitiesOfType(int32_t type) const;
  // Removes the entities of type 1 whose self-delete time has come; the
  // renderer's entity pass calls it once per drawn frame.
  size_t DeleteExpired(uint32_t frame_ms);

  // Property operations on an entity found by the caller (nullptr: no entity).
  int AddProperty(ZyEntity* entity, std::u16string_view key, std::u16string_view value);
  int GetProperty(ZyEntity* entity, std::u16string_view key, std::u16string& value) const;
  int SetProperty(ZyEntity* entity, std::u16string_view key, std::u16string_view value);
  int DeleteProperty(ZyEntity* entity, std::u16string_view key);

  std::unique_lock<std::recursive_mutex> Lock() const { return m_table.Lock(); }

  // Called with each entity about to be removed (Remove, RemoveAll,
  // self-deletion), while it still exists, under the database lock. An
  // observer must not add or remove entities. Returns the id that
  // RemoveRemoveObserver takes; an observer goes before it is destroyed.
  using RemoveObserver = std::function<void(ZyEntity&)>;
  uint32_t AddRemoveObserver(RemoveObserver observer);
  void RemoveRemoveObserver(uint32_t id);

 private:
  void NotifyRemoval(ZyEntity& entity);

  uint32_t TakeUid();
  void ReturnUid(uint32_t uid);
  void CloseOrderHoles();

  // An entity in the walk order, with its motion (both nullptr: a hole).
  struct Placed {
    ZyEntity* entity;
    ZyEntityMotion* motion;
  };

  ZyKeyedTable<ZyEntity> m_table;
  std::vector<Placed> m_order;  // insertion order
  size_t m_orderHoles = 0;
  std::vector<uint32_t> m_orderIndexByUid;  // where each live uid is in m_order
  // Uids below m_nextUid that were given back, as a heap with the smallest
  // on top: it is reused first.
  std::vector<uint32_t> m_freeUids;
  uint32_t m_nextUid = 1;
  std::vector<std::pair<uint32_t, RemoveObserver>> m_removeObservers;
  uint32_t m_nextObserverId = 1;
};

}  // namespace zy
