// Visual database: naming, uids, replace-on-load, list files and merging.
#include "scene/records/visual_db.hpp"

#include <mutex>
#include <string>
#include <utility>

#include "scene/records/record_stream.hpp"
#include "scene/records/upper_key.hpp"

namespace zy {
namespace {
constexpr int32_t kVisualListVersion = 1;
constexpr std::u16string_view kCopyPrefix = u"Copyof_";
}  // namespace

// The key names are given in the order of kUidKey (0) and kNameKey (1).
ZyVisualDB::ZyVisualDB() : m_table(kBuckets, {u"uid", u"name"}) {}

ZyVisualDB::~ZyVisualDB() = default;

ZyVisual* ZyVisualDB::AddVisual(std::unique_ptr<ZyVisual> visual) {
  if (!visual) return nullptr;
  auto lock = m_table.Lock();
  // Keys are upper case, so "tree" collides with "TREE"; if "Tree" and "Copyof_Tree" are both
  // taken, the result is "Copyof_Copyof_Tree".
  while (FindByKey(UpperKey(visual->Name()))) {
    visual->SetName(std::u16string(kCopyPrefix) + visual->Name());
  }
  visual->SetKey(UpperKey(visual->Name()));
  visual->SetUid(TakeUid());
  // Same order as the keys given to the table's constructor.
  std::vector<TableKey> keys{visual->Uid(), visual->Key()};
  return m_table.Add(std::move(visual), std::move(keys));
}

ZyVisual* ZyVisualDB::FindByName(std::u16string_view name) const {
  return FindByKey(UpperKey(name));
}

ZyVisual* ZyVisualDB::FindByKey(std::u16string_view key) const {
  return m_table.Find(kNameKey, std::u16string(key));
}

ZyVisual* ZyVisualDB::FindByUid(uint32_t uid) const { return m_table.Find(kUidKey, uid); }

bool ZyVisualDB::RemoveVisual(ZyVisual* visual) {
  auto lock = m_table.Lock();
  std::unique_ptr<ZyVisual> taken = m_table.Take(visual);
  if (!taken) return false;
  // The uid can be reused; `taken` is destroyed on return.
  ReturnUid(taken->Uid());
  return true;
}

void ZyVisualDB::RemoveAll() {
  auto lock = m_table.Lock();
  m_table.Clear();
  // With no free uids and the counter back at 1, numbering starts over.
  m_freeUids.clear();
  m_nextUid = 1;
}

// The lock is held only to file each visual: records are read without it.
bool ZyVisualDB::ReadVisualList(ZyFileIO& file, uint32_t now_ms) {
  RecordStream s(file);
  int32_t version = kVisualListVersion;
  int32_t count = 0;
  s.Int(version).Count(count);
  // A visual whose record fails is dropped, and the loop stops there.
  for (int32_t i = 0; i < count && s.Ok(); ++i) {
    auto visual = std::make_unique<ZyVisual>();
    if (s.Record(*visual).Ok()) ReplaceOrAdd(std::move(visual));
  }
  // Set even when the list stopped short.
  m_lastLoadMs = now_ms;
  return s.Ok();
}

void ZyVisualDB::AddLoaded(std::vector<std::unique_ptr<ZyVisual>> visuals, uint32_t now_ms) {
  for (auto& visual : visuals) {
    if (visual) ReplaceOrAdd(std::move(visual));
  }
  m_lastLoadMs = now_ms;
}

// With replace-on-load off the old visual stays and AddVisual renames the
// new one.
void ZyVisualDB::ReplaceOrAdd(std::unique_ptr<ZyVisual> visual) {
  auto lock = m_table.Lock();
  if (replaceOnLoad) {
    if (ZyVisual* old = FindByName(visual->Name())) {
      // Called while the old visual still exists, before RemoveVisual destroys it.
      if (m_releaseTextures) m_releaseTextures(*old);
      RemoveVisual(old);
    }
  }
  AddVisual(std::move(visual));
}

bool ZyVisualDB::WriteVisualList(ZyFileIO& file) {
  auto lock = m_table.Lock();
  // The loop runs over a copy of the pointers, taken in bucket order of the name key.
  const std::vector<ZyVisual*> visuals = m_table.Items(kNameKey);
  RecordStream s(file);
  int32_t version = kVisualListVersion;
  int32_t count = static_cast<int32_t>(visuals.size());
  s.Int(version).Int(count);
  for (ZyVisual* visual : visuals) s.Record(*visual);
  return s.Ok();
}

// Merging replaces whatever the flag says: the other database's visuals are
// the newer ones.
void ZyVisualDB::Merge(ZyVisualDB& other) {
  // Locking the same mutex twice in one scoped_lock is undefined, so merging into itself returns
  // first.
  if (&other == this) return;
  // scoped_lock takes both mutexes without deadlock, whatever order another thread locks them in.
  std::scoped_lock both(m_table.Mutex(), other.m_table.Mutex());
  // Items returns a copy, so taking items from `other` inside the loop does not disturb the
  // iteration.
  for (ZyVisual* incoming : other.m_table.Items(kNameKey)) {
    std::unique_ptr<ZyVisual> visual = other.m_table.Take(incoming);
    // The old uid goes back to `other`; AddVisual gives the visual a new uid here.
    other.ReturnUid(visual->Uid());
    if (ZyVisual* old = FindByName(visual->Name())) {
      if (m_releaseTextures) m_releaseTextures(*old);
      RemoveVisual(old);
    }
    AddVisual(std::move(visual));
  }
}

uint32_t ZyVisualDB::TakeUid() {
  // With freed uids {3, 5} and m_nextUid 7, this returns 3 and leaves {5}.
  if (m_freeUids.empty()) return m_nextUid++;
  const uint32_t uid = *m_freeUids.begin();
  m_freeUids.erase(m_freeUids.begin());
  return uid;
}

void ZyVisualDB::ReturnUid(uint32_t uid) {
  // 0, kNoUid and any uid not yet issued are ignored, so the set only holds uids below m_nextUid.
  if (uid != 0 && uid < m_nextUid) m_freeUids.insert(uid);
}

}  // namespace zy
