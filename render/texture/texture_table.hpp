// The texture database's index: records by their exact name and by their
// GL name. It owns the records; the database's lock guards it. (The keyed
// table of the scene layer sits above rendering, so the index is a pair of
// standard maps.)
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/texture/texture_record.hpp"

namespace zy {

class TextureTable {
 public:
  virtual ~TextureTable() = default;

  // Files a created texture (its GL name set); a record of the same name is
  // replaced and handed back so its GL texture can be deleted.
  std::unique_ptr<ZyTexture> Add(std::unique_ptr<ZyTexture> texture);
  ZyTexture* FindByName(std::u16string_view name) const;
  ZyTexture* FindByGlName(GLuint gl_name) const;
  // Unfiles the record of that name; null when there is none.
  std::unique_ptr<ZyTexture> Take(std::u16string_view name);
  // Unfiles every record for which `keep` is false.
  std::vector<std::unique_ptr<ZyTexture>> TakeUnless(bool (*keep)(const ZyTexture&));
  size_t Size() const { return m_byName.size(); }

 private:
  std::unordered_map<std::u16string, std::unique_ptr<ZyTexture>> m_byName;
  std::unordered_map<GLuint, ZyTexture*> m_byGlName;
};

}  // namespace zy
