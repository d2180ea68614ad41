// Text list cursor.
#include "script/dyn_list.hpp"

namespace zy {

CZyDynListEle* CZyDynList::Current() {
  if (m_elements.empty()) return nullptr;
  // Reading an unset cursor fixes it at 0, so CursorSet becomes true after the first call.
  if (!m_started) SetCursor(0);
  // A cursor set past the end gives null rather than an element.
  return m_cursor < m_elements.size() ? &m_elements[m_cursor] : nullptr;
}

void CZyDynList::SetCursor(size_t index) {
  m_cursor = index;
  m_started = true;
}

}  // namespace zy
