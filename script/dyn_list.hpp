// CZyDynList: the text list behind DYN_TEXTLIST values. An ordered list of
// elements (a text and optional named properties) with one cursor.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zy {

struct ZyProperty {
  std::u16string name;
  std::u16string value;
};

struct CZyDynListEle {
  std::u16string text;
  bool hasProperties = false;
  std::vector<ZyProperty> properties;  // names unique within an element
};

class CZyDynList {
 public:
  std::vector<CZyDynListEle>& Elements() { return m_elements; }
  const std::vector<CZyDynListEle>& Elements() const { return m_elements; }
  size_t Count() const { return m_elements.size(); }

  // The element under the cursor; a cursor never set starts at the first.
  CZyDynListEle* Current();
  bool CursorSet() const { return m_started; }
  size_t CursorIndex() const { return m_cursor; }
  void SetCursor(size_t index);
  void ClearCursor() { m_started = false; }

 private:
  std::vector<CZyDynListEle> m_elements;
  size_t m_cursor = 0;
  bool m_started = false;
};

}  // namespace zy
