// Routes the engine log into memory for the lifetime of the object, so a
// test can read the lines its code wrote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"

namespace zy::testing {

class CapturedLog {
 public:
  CapturedLog() : m_scope(&m_sink) {}
  std::vector<std::u16string> Lines() const { return m_sink.Lines(); }
  bool Contains(std::u16string_view line) const { return m_sink.Contains(line); }
  bool AnyStartsWith(std::u16string_view prefix) const {
    for (const auto& line : m_sink.Lines()) {
      if (line.starts_with(prefix)) return true;
    }
    return false;
  }
  void Clear() { m_sink.Empty(); }

 private:
  MemoryLogSink m_sink;
  ScopedLogSink m_scope;
};

}  // namespace zy::testing
