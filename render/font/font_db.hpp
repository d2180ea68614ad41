// ZyFontDB: the fonts of the engine, by handle and by name. Adding a font
// whose name exists destroys the old one first; finding by name may fall
// back to the font named "Default". Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "render/font/font.hpp"

namespace zy {

inline constexpr std::u16string_view kDefaultFontName = u"Default";

class ZyFontDB {
 public:
  ZyFontDB() = default;
  virtual ~ZyFontDB() = default;
  ZyFontDB(const ZyFontDB&) = delete;
  ZyFontDB& operator=(const ZyFontDB&) = delete;

  // Files the font under a fresh handle; returns it (it stays owned here).
  CZyFont& Add(std::unique_ptr<CZyFont> font);
  CZyFont* Find(std::u16string_view name, bool fallback = false) const;
  CZyFont* FindByHandle(int32_t handle) const;
  bool Remove(std::u16string_view name);
  size_t Count() const { return m_byName.size(); }

 private:
  std::map<std::u16string, std::unique_ptr<CZyFont>, std::less<>> m_byName;
  std::map<int32_t, CZyFont*> m_byHandle;
  int32_t m_nextHandle = 1;
};

}  // namespace zy
