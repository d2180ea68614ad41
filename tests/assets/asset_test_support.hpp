// Shared helpers of the asset tests: log capture and a bounded wait for the
// load batch's worker.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.hpp"

namespace zy::testing {

class AssetLog {
 public:
  AssetLog() : m_scope(&m_sink) {}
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

// Polls until `done` holds or five seconds pass (a worker thread's progress).
inline bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace zy::testing
