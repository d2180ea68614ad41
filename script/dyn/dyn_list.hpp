// CZyDynList: the text list behind DYN_TEXTLIST values. An ordered list of
// elements (a text and optional named properties) with one cursor that can
// also stand before the first or after the last element.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

  // Nullptr when the element has no property set or no property of that name.
  ZyProperty* FindProperty(std::u16string_view name);
  const ZyProperty* FindProperty(std::u16string_view name) const;
  // Adds the property, or changes its value when the name exists; creates
  // the property set when the element has none.
  void AddProperty(std::u16string_view name, std::u16string_view value);
};

// What list sub-functions give for an element that is not there.
inline constexpr std::u16string_view kMissingElement = u"~NULL~";

class CZyDynList {
 public:
  std::vector<CZyDynListEle>& Elements() { return m_elements; }
  const std::vector<CZyDynListEle>& Elements() const { return m_elements; }
  size_t Count() const { return m_elements.size(); }
  CZyDynListEle* At(size_t index) {
    return index < m_elements.size() ? &m_elements[index] : nullptr;
  }

  // The element under the cursor; a cursor never set starts at the first.
  // Nullptr when the list is empty or the cursor is off either end.
  CZyDynListEle* Current();
  bool CursorSet() const { return m_started; }
  // Meaningful only while the cursor is set; -1 is before the first element.
  std::ptrdiff_t CursorIndex() const { return m_cursor; }
  void SetCursor(std::ptrdiff_t index);
  void ClearCursor() { m_started = false; }
  // Moves the cursor one element forward / back (off the end is allowed).
  void StepForward();
  void StepBack();

  // Index of the first element with exactly that text.
  std::optional<size_t> Find(std::u16string_view text) const;
  // Inserts before `index` (index == Count() appends); the cursor keeps
  // its element.
  void Insert(size_t index, std::u16string_view text);
  // Removes the element; a cursor on it moves to the element that followed.
  void Remove(size_t index);
  // Replaces every element; the cursor is cleared.
  void Assign(std::vector<CZyDynListEle> elements);

 private:
  std::vector<CZyDynListEle> m_elements;
  std::ptrdiff_t m_cursor = 0;
  bool m_started = false;
};

}  // namespace zy
