// The engine's millisecond clock: unsigned 32-bit readings that wrap about
// every 49.7 days, so elapsed times are always taken by unsigned subtraction.
// Code that measures time takes a Clock so tests can drive a fake one.
#pragma once

#include <atomic>
#include <cstdint>

namespace zy {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

// Milliseconds of a monotonic host clock, truncated to 32 bits.
class SystemClock : public Clock {
 public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;  // 0 yields the processor
};

// A clock that only moves when told; sleeping advances it.
class FakeClock : public Clock {
 public:
  explicit FakeClock(uint32_t start = 0) : m_now(start) {}
  uint32_t NowMs() override { return m_now.load(); }
  void SleepMs(uint32_t ms) override {
    m_now += ms;
    m_slept += ms;
  }
  void Advance(uint32_t ms) { m_now += ms; }
  void Set(uint32_t ms) { m_now = ms; }
  uint64_t TotalSlept() const { return m_slept.load(); }

 private:
  std::atomic<uint32_t> m_now;
  std::atomic<uint64_t> m_slept{0};
};

// Elapsed milliseconds from `earlier` to `later`, correct across the wrap.
inline uint32_t ElapsedMs(uint32_t later, uint32_t earlier) { return later - earlier; }

// The process clock used where no clock is handed in.
Clock& ProcessClock();

}  // namespace zy
