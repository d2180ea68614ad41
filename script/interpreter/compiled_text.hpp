// The statements of one text as they were read, by the position each starts
// at, so a text that runs again (a loop body on every pass, a macro, a
// queued text, a button's script) is not read again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/interpreter/read_statement.hpp"

namespace zy {

class CompiledText {
 public:
  explicit CompiledText(std::u16string_view text);
  CompiledText(const CompiledText&) = delete;
  CompiledText& operator=(const CompiledText&) = delete;

  const std::u16string& Text() const { return m_text; }

  // The statement read at `position`, or null.
  ReadStatement* Find(size_t position) {
    const uint32_t slot = position < m_slotAt.size() ? m_slotAt[position] : 0;
    return slot == 0 ? nullptr : m_statements[slot - 1].get();
  }
  // Keeps `statement` as the one read at `position`; the kept copy.
  ReadStatement& Keep(size_t position, ReadStatement&& statement);

  size_t Bytes() const { return m_bytes; }
  size_t StatementCount() const { return m_statements.size(); }
  // Growth from here on is also added to `*total` (null: to nothing).
  void AccountTo(size_t* total) { m_accountTo = total; }

 private:
  std::u16string m_text;
  // Per position of the text: 1 + the index of the statement read there, or 0.
  std::vector<uint32_t> m_slotAt;
  std::vector<std::unique_ptr<ReadStatement>> m_statements;  // kept statements never move
  size_t m_bytes;
  size_t* m_accountTo = nullptr;
};

}  // namespace zy
