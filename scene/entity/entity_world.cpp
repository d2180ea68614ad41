// Entity database: numbering, filing, removal, self-deletion and the
// property operations with their result codes.
#include "scene/entity/entity_world.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include "platform/text.hpp"

namespace zy {

// The key names follow the order of the Key enum, so kUidKey to kPuidKey index both the table's
// keys and the keys array in Add.
ZyEntityWorld::ZyEntityWorld() : m_table(kBuckets, {u"uid", u"name", u"type", u"publicUID"}) {}

// Destruction goes through RemoveAll, so observers still registered see every remaining entity.
ZyEntityWorld::~ZyEntityWorld() { RemoveAll(); }

ZyEntity* ZyEntityWorld::Add(std::unique_ptr<ZyEntity> entity, uint32_t puid) {
  if (!entity) return nullptr;
  auto lock = m_table.Lock();
  // The uid is taken before naming so that an unnamed entity can be named after it; for example,
  // uid 7 gives "uid_7".
  entity->SetUid(TakeUid());
  if (entity->Name().empty()) entity->SetName(u"uid_" + FormatUnsigned(entity->Uid()));
  // A puid of 0 leaves whatever puid the entity already has.
  if (puid != 0) entity->SetPuid(puid);
  // Every entity is filed under the publicUID key (the table files each
  // item under every key); FindByPuid never looks up puid 0.
  // Filled in place: a braced list would copy the name twice.
  const uint32_t uid = entity->Uid();
  std::array<TableKey, 4> keys;
  keys[kUidKey] = uid;
  keys[kNameKey] = entity->Name();
  keys[kTypeKey] = static_cast<uint32_t>(entity->Type());
  keys[kPuidKey] = entity->Puid();
  ZyEntity* added = m_table.Add(std::move(entity), keys);
  if (!added) return nullptr;
  // The uid-to-order index only grows, and its size follows the highest uid handed out since the
  // last RemoveAll.
  if (m_orderIndexByUid.size() <= uid) m_orderIndexByUid.resize(uid + 1);
  const bool full = m_order.size() == m_order.capacity();
  // Before a push that would reallocate, holes are compacted if they make up at least a quarter.
  // For example, with capacity 8, size 8 and 2 holes, 2*4 >= 8, so the order shrinks to 6 and the
  // push fits without growing.
  if (full && m_orderHoles > 0 && m_orderHoles * 4 >= m_order.size()) CloseOrderHoles();
  // This is set after any compaction, because CloseOrderHoles rewrites the index of every live
  // uid.
  m_orderIndexByUid[uid] = static_cast<uint32_t>(m_order.size());
  m_order.push_back({added, &added->Motion()});
  return added;
}

ZyEntity* ZyEntityWorld::FindByName(std::u16string_view name) const {
  return m_table.Find(kNameKey, std::u16string(name));
}

ZyEntity* ZyEntityWorld::FindByUid(uint32_t uid) const { return m_table.Find(kUidKey, uid); }

ZyEntity* ZyEntityWorld::FindByPuid(uint32_t puid) const {
  // Entities without a public uid are filed under puid 0 too, so a lookup of 0 would return one of
  // them; 0 is answered with none instead.
  return puid == 0 ? nullptr : m_table.Find(kPuidKey, puid);
}

bool ZyEntityWorld::Remove(ZyEntity* entity) {
  auto lock = m_table.Lock();
  // Observers run before Take, while the entity is still filed; an entity not in the table is
  // never announced.
  if (entity && m_table.Contains(entity)) NotifyRemoval(*entity);
  std::unique_ptr<ZyEntity> taken = m_table.Take(entity);
  if (!taken) return false;
  // The slot becomes a hole instead of being erased, so the stored indices of later entities stay
  // valid without renumbering.
  m_order[m_orderIndexByUid[taken->Uid()]] = {nullptr, nullptr};
  ++m_orderHoles;
  // Compaction happens once holes exceed half; for example, at size 10 a sixth hole makes 12 > 10.
  if (m_orderHoles * 2 > m_order.size()) CloseOrderHoles();
  ReturnUid(taken->Uid());
  return true;
}

void ZyEntityWorld::RemoveAll() {
  auto lock = m_table.Lock();
  // Notification walks the order, so observers see entities oldest first.
  if (!m_removeObservers.empty()) {
    for (const Placed& placed : m_order) {
      if (placed.entity) NotifyRemoval(*placed.entity);
    }
  }
  m_order.clear();
  m_orderHoles = 0;
  m_table.Clear();
  // With the table empty, numbering restarts at 1 and no freed uid carries over.
  m_freeUids.clear();
  m_nextUid = 1;
}

uint32_t ZyEntityWorld::AddRemoveObserver(RemoveObserver observer) {
  auto lock = m_table.Lock();
  const uint32_t id = m_nextObserverId++;
  m_removeObservers.emplace_back(id, std::move(observer));
  return id;
}

void ZyEntityWorld::RemoveRemoveObserver(uint32_t id) {
  auto lock = m_table.Lock();
  std::erase_if(m_removeObservers, [id](const auto& entry) { return entry.first == id; });
}

void ZyEntityWorld::NotifyRemoval(ZyEntity& entity) {
  for (const auto& entry : m_removeObservers) entry.second(entity);
}

size_t ZyEntityWorld::Count() const { return m_table.Size(); }

std::vector<ZyEntity*> ZyEntityWorld::EntitiesOfType(int32_t type) const {
  std::vector<ZyEntity*> entities;
  ForEachOfType(type, [&entities](ZyEntity& entity) { entities.push_back(&entity); });
  return entities;
}

size_t ZyEntityWorld::DeleteExpired(uint32_t frame_ms) {
  auto lock = m_table.Lock();
  std::vector<ZyEntity*> due;
  ForEachOfType(ZyEntity::kDefaultType, [&due, frame_ms](ZyEntity& entity) {
    if (entity.SelfDeleteDue(frame_ms)) due.push_back(&entity);
  });
  // Removal runs after the walk because Remove edits the order that ForEachOfType iterates; the
  // lock is re-entrant, so the nested Lock inside Remove succeeds.
  for (ZyEntity* entity : due) Remove(entity);
  return due.size();
}

int ZyEntityWorld::AddProperty(ZyEntity* entity, std::u16string_view key,
                               std::u16string_view value) {
  if (!entity) return kPropertyNoEntity;
  auto lock = m_table.Lock();
  // The property set is created on demand, so adding is the only property operation that succeeds
  // on an entity without one.
  entity->EnsureProperties().Add(key, value);
  return kPropertyDone;
}

int ZyEntityWorld::GetProperty(ZyEntity* entity, std::u16string_view key,
                               std::u16string& value) const {
  if (!entity) return kPropertyNoEntity;
  auto lock = m_table.Lock();
  if (!entity->Properties()) return kPropertyNoSet;
  const std::u16string* found = entity->Properties()->Get(key);
  if (!found) return kPropertyNoKey;
  value = *found;
  return kPropertyDone;
}

int ZyEntityWorld::SetProperty(ZyEntity* entity, std::u16string_view key,
                               std::u16string_view value) {
  if (!entity) return kPropertyNoEntity;
  auto lock = m_table.Lock();
  if (!entity->Properties()) return kPropertyNoSet;
  return entity->Properties()->Set(key, value) ? kPropertyDone : kPropertyNoKey;
}

int ZyEntityWorld::DeleteProperty(ZyEntity* entity, std::u16string_view key) {
  if (!entity) return kPropertyNoEntity;
  auto lock = m_table.Lock();
  // A missing set is reported for delete with code 5, distinct from the 3 that get and set return.
  if (!entity->Properties()) return kPropertyNoSetDelete;
  return entity->Properties()->Remove(key) ? kPropertyDone : kPropertyNoKey;
}

uint32_t ZyEntityWorld::TakeUid() {
  // The smallest returned uid is reused first; with none returned, numbering counts upward from 1.
  if (m_freeUids.empty()) return m_nextUid++;
  // With std::greater the heap keeps the smallest uid at the front, and pop_heap moves it to the
  // back for removal.
  std::pop_heap(m_freeUids.begin(), m_freeUids.end(), std::greater<>());
  const uint32_t uid = m_freeUids.back();
  m_freeUids.pop_back();
  return uid;
}

void ZyEntityWorld::ReturnUid(uint32_t uid) {
  // 0 and uids never handed out are ignored, so the heap only holds numbers TakeUid issued.
  if (uid == 0 || uid >= m_nextUid) return;
  m_freeUids.push_back(uid);
  std::push_heap(m_freeUids.begin(), m_freeUids.end(), std::greater<>());
}

void ZyEntityWorld::CloseOrderHoles() {
  size_t kept = 0;
  for (const Placed& placed : m_order) {
    if (!placed.entity) continue;
    m_orderIndexByUid[placed.entity->Uid()] = static_cast<uint32_t>(kept);
    // Live entries slide down in place and keep their relative order; kept never passes the read
    // position, so no entry is overwritten before it is read.
    m_order[kept++] = placed;
  }
  m_order.resize(kept);
  m_orderHoles = 0;
}

}  // namespace zy
