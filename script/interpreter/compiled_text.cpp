/*
 * Keeps the statements read from one text, filed by the position each starts at, and counts the
 * bytes this uses; growth is also added to an outside total once one is set.
 */
#include "script/interpreter/compiled_text.hpp"

namespace zy {

// The first count covers the object, the copied text and one slot for each text position.
CompiledText::CompiledText(std::u16string_view text)
    : m_text(text),
      m_slotAt(text.size(), 0),
      m_bytes(sizeof(CompiledText) + m_text.capacity() * sizeof(char16_t) +
              m_slotAt.capacity() * sizeof(uint32_t)) {}

ReadStatement& CompiledText::Keep(size_t position, ReadStatement&& statement) {
  const size_t added = statement.Bytes();
  m_bytes += added;
  if (m_accountTo) *m_accountTo += added;
  if (ReadStatement* kept = Find(position)) {
    // Read again under the other apostrophe rule: the old reading goes.
    const size_t dropped = kept->Bytes();
    m_bytes -= dropped;
    if (m_accountTo) *m_accountTo -= dropped;
    *kept = std::move(statement);
    return *kept;
  }
  m_statements.push_back(std::make_unique<ReadStatement>(std::move(statement)));
  // Stores index plus one, so 0 still means nothing was read there: the first kept statement gets
  // slot 1.
  m_slotAt[position] = static_cast<uint32_t>(m_statements.size());
  return *m_statements.back();
}

}  // namespace zy
