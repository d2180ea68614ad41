// Host clock behind the Clock seam.
#include "platform/clock.hpp"

#include <chrono>
#include <thread>

namespace zy {

uint32_t SystemClock::NowMs() {
  using namespace std::chrono;
  // Milliseconds since the steady clock's epoch, cut to their low 32 bits, so readings wrap and
  // are compared only through ElapsedMs.
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(ms);
}

void SystemClock::SleepMs(uint32_t ms) {
  if (ms == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

// A function-local static, so it is created on first use.
Clock& ProcessClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace zy
