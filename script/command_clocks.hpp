// The clocks that pending command delays are measured on: the game clock
// (scaled by the world time ratio) and the real clock, both advanced once per
// tick by the main thread.
#pragma once

#include <cstdint>

namespace zy {

class CommandClocks {
 public:
  virtual ~CommandClocks() = default;
  virtual uint32_t GameClockMs() const = 0;
  virtual uint32_t RealClockMs() const = 0;
};

// Clocks set by hand (tests, tools).
class ManualCommandClocks : public CommandClocks {
 public:
  uint32_t GameClockMs() const override { return game; }
  uint32_t RealClockMs() const override { return real; }
  void Advance(uint32_t ms) {
    game += ms;
    real += ms;
  }
  uint32_t game = 0;
  uint32_t real = 0;
};

}  // namespace zy
