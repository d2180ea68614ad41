// Clients that draw run without the leak checker.
#pragma once

#include <cstdlib>
#include <string>

namespace zy::e2e {

// Once it has drawn, the software GL driver leaks a few bytes at exit,
// allocated behind JIT frames that the leak checker cannot unwind, so no
// suppression can name them. These clients draw, so they run without the
// leak checker; the address and undefined-behaviour checks stay on.
class ScopedNoLeakCheck {
 public:
  ScopedNoLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    m_had = options != nullptr;
    if (m_had) m_options = options;
    const std::string off = m_options + (m_options.empty() ? "" : ":") + "detect_leaks=0";
    setenv("ASAN_OPTIONS", off.c_str(), 1);
  }
  ~ScopedNoLeakCheck() {
    if (m_had) {
      setenv("ASAN_OPTIONS", m_options.c_str(), 1);
    } else {
      unsetenv("ASAN_OPTIONS");
    }
  }
  ScopedNoLeakCheck(const ScopedNoLeakCheck&) = delete;
  ScopedNoLeakCheck& operator=(const ScopedNoLeakCheck&) = delete;

 private:
  bool m_had = false;
  std::string m_options;
};

}  // namespace zy::e2e
