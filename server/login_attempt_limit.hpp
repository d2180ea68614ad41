// LoginAttemptLimit: how many logins one IPv4 address may try in a time
// window, asked by the receive threads before a login costs anything. It
// remembers a bounded number of addresses: when the table is full, those
// whose window has passed are forgotten first, then the one whose window
// began longest ago, so a sender cycling through addresses cannot grow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/clock.hpp"

namespace zy {

struct LoginLimitSettings {
  uint32_t attempts = 10;  // per address and window; 0 lifts the limit
  uint32_t windowMs = 1000;
  size_t addresses = 4096;  // remembered at most
};

class LoginAttemptLimit {
 public:
  // kRefusedFirst is the first refusal of the address's window: the one
  // worth a log line.
  enum class Verdict { kAllowed, kRefusedFirst, kRefused };

  explicit LoginAttemptLimit(Clock& clock) : m_clock(clock) {}

  void Set(const LoginLimitSettings& settings);
  // Counts one attempt of `address` (network byte order).
  Verdict Attempt(uint32_t address);
  size_t Remembered() const;

 private:
  struct Window {
    uint32_t startMs = 0;
    uint32_t attempts = 0;
    bool refused = false;
  };
  void MakeRoom(uint32_t now);

  Clock& m_clock;
  mutable std::mutex m_lock;  // every field below
  LoginLimitSettings m_settings;
  std::unordered_map<uint32_t, Window> m_windows;
};

}  // namespace zy
