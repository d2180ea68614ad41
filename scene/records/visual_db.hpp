// ZyVisualDB (m_visualDB): every loaded visual, filed by uid and by its
// upper-case name in 500 buckets. Loading a visual whose name is taken
// replaces the old one (or, with replace-on-load off, renames the new one
// "Copyof_..."); meshes an entity still holds survive the replacement.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "assets/file_io.hpp"
#include "base/keyed_table.hpp"
#include "base/matrix4.hpp"
#include "scene/records/visual.hpp"

namespace zy {

class ZyVisualDB {
 public:
  static constexpr uint32_t kBuckets = 500;
  static constexpr size_t kUidKey = 0;
  static constexpr size_t kNameKey = 1;
  // Called with a visual about to be replaced, so the texture database can
  // release what the visual's materials hold.
  using ReleaseTextures = std::function<void(const ZyVisual&)>;

  ZyVisualDB();
  virtual ~ZyVisualDB();
  ZyVisualDB(const ZyVisualDB&) = delete;
  ZyVisualDB& operator=(const ZyVisualDB&) = delete;

  // Renames with "Copyof_" while the key is taken, keys and numbers it with
  // the smallest free uid from 1, and files it.
  ZyVisual* AddVisual(std::unique_ptr<ZyVisual> visual);
  ZyVisual* FindByName(std::u16string_view name) const;
  ZyVisual* FindByUid(uint32_t uid) const;
  // Unfiles and destroys the visual; false when it is not in this database.
  bool RemoveVisual(ZyVisual* visual);
  void RemoveAll();
  size_t Count() const { return m_table.Size(); }
  // Every visual, bucket by bucket of the name key.
  std::vector<ZyVisual*> Visuals() const { return m_table.Items(kNameKey); }

  // A visual list: int version, int count, the visual records. Visuals read
  // whole are added; false when the list stops short.
  bool ReadVisualList(ZyFileIO& file, uint32_t now_ms);
  // Visuals a visual file gave, added as ReadVisualList adds them.
  void AddLoaded(std::vector<std::unique_ptr<ZyVisual>> visuals, uint32_t now_ms);
  // int 1, int count, each visual bucket by bucket of the name key.
  bool WriteVisualList(ZyFileIO& file);
  // Moves every visual of `other` here, replacing visuals of the same name.
  void Merge(ZyVisualDB& other);

  void SetReleaseTextures(ReleaseTextures release) { m_releaseTextures = std::move(release); }
  bool replaceOnLoad = true;
  uint32_t LastLoadMs() const { return m_lastLoadMs; }
  Matrix4 matrix = kIdentityMatrix4;

  // The visual shown by the preview screen instead of the scene (0: none).
  int PreviewUid() const { return m_previewUid; }
  void SetPreviewUid(int uid) { m_previewUid = uid; }

 private:
  ZyVisual* FindByKey(std::u16string_view key) const;
  void ReplaceOrAdd(std::unique_ptr<ZyVisual> visual);
  uint32_t TakeUid();
  void ReturnUid(uint32_t uid);

  ZyKeyedTable<ZyVisual> m_table;
  // Uids below m_nextUid that were given back: the smallest is reused first.
  std::set<uint32_t> m_freeUids;
  uint32_t m_nextUid = 1;
  ReleaseTextures m_releaseTextures;
  uint32_t m_lastLoadMs = 0;
  int m_previewUid = 0;
};

}  // namespace zy
