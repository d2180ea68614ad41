// ZyVisualDB: the database of loaded visuals.
#pragma once

namespace zy {

class ZyVisualDB {
 public:
  virtual ~ZyVisualDB() = default;
  int PreviewUid() const { return m_previewUid; }

 private:
  int m_previewUid = 0;
};

}  // namespace zy
