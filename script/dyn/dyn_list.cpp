// Text list elements, properties and the cursor.
#include "script/dyn/dyn_list.hpp"

namespace zy {

// The flag is checked first, so an element whose property set was never created finds no property
// even if the vector holds entries.
ZyProperty* CZyDynListEle::FindProperty(std::u16string_view name) {
  if (!hasProperties) return nullptr;
  for (auto& property : properties) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

const ZyProperty* CZyDynListEle::FindProperty(std::u16string_view name) const {
  // Reuses the non-const search, which only reads the element.
  return const_cast<CZyDynListEle*>(this)->FindProperty(name);
}

void CZyDynListEle::AddProperty(std::u16string_view name, std::u16string_view value) {
  // The flag is set before the search so that an existing name is found and its value replaced,
  // keeping names unique.
  hasProperties = true;
  if (ZyProperty* existing = FindProperty(name)) {
    existing->value.assign(value);
    return;
  }
  properties.push_back({std::u16string(name), std::u16string(value)});
}

CZyDynListEle* CZyDynList::Current() {
  if (m_elements.empty()) return nullptr;
  // Reading the current element of a list whose cursor was never set marks the cursor set at 0, so
  // a later Insert or Remove shifts it.
  if (!m_started) SetCursor(0);
  if (m_cursor < 0 || static_cast<size_t>(m_cursor) >= m_elements.size()) return nullptr;
  return &m_elements[static_cast<size_t>(m_cursor)];
}

void CZyDynList::SetCursor(std::ptrdiff_t index) {
  m_cursor = index;
  m_started = true;
}

void CZyDynList::StepForward() {
  // Stepping stops one past the last element (index Count()), and StepBack stops at -1, so
  // repeated steps cannot run further off either end.
  if (m_cursor < static_cast<std::ptrdiff_t>(m_elements.size())) ++m_cursor;
}

void CZyDynList::StepBack() {
  if (m_cursor >= 0) --m_cursor;
}

std::optional<size_t> CZyDynList::Find(std::u16string_view text) const {
  for (size_t i = 0; i < m_elements.size(); ++i) {
    if (m_elements[i].text == text) return i;
  }
  return std::nullopt;
}

void CZyDynList::Insert(size_t index, std::u16string_view text) {
  if (index > m_elements.size()) index = m_elements.size();
  CZyDynListEle element;
  element.text.assign(text);
  m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
  // Example: with the cursor at 2, inserting at 2 moves the old element to 3, and the cursor
  // follows it there.
  if (m_started && m_cursor >= static_cast<std::ptrdiff_t>(index)) ++m_cursor;
}

void CZyDynList::Remove(size_t index) {
  if (index >= m_elements.size()) return;
  m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(index));
  // A cursor equal to the removed index stays put and so names the following element; after
  // removing the last element it sits at Count() and Current gives nullptr.
  if (m_started && m_cursor > static_cast<std::ptrdiff_t>(index)) --m_cursor;
}

void CZyDynList::Assign(std::vector<CZyDynListEle> elements) {
  m_elements = std::move(elements);
  // Clearing the flag makes the next Current start again at the first element.
  m_started = false;
  m_cursor = 0;
}

}  // namespace zy
