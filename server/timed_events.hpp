// ZyTimedEventRegistry: a server's timed events. Each event runs its script
// once per interval, trusted, on a script context of its own (with the
// macros the server started with), on a thread the registry owns. An event
// waits on its own condition, so closing it or stopping the registry wakes
// it at once; ended events are joined by the registry. Lock order: the
// registry's lock, then an event's; neither is held while a script runs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/clock.hpp"
#include "script/interpreter/macro_table.hpp"

namespace zy {

class ZyServer;
class ZyServerScriptContext;

class ZyTimedEventRegistry {
 public:
  ZyTimedEventRegistry(ZyServer& server, Clock& clock);
  virtual ~ZyTimedEventRegistry();
  ZyTimedEventRegistry(const ZyTimedEventRegistry&) = delete;
  ZyTimedEventRegistry& operator=(const ZyTimedEventRegistry&) = delete;

  // The macros every later event's context starts with.
  void SetMacros(const MacroTable& macros);
  // The new event's uid (the smallest from 1 not in use), or 0 when the
  // interval is not above 0 (logged) or the registry is stopped.
  uint32_t Add(std::u16string_view name, int32_t interval_ms, std::u16string_view script);
  // Closes the first open event of that name (case ignored); false, logged,
  // when there is none.
  bool Close(std::u16string_view name);
  // Wakes and joins every event; later Adds are refused.
  void Stop();
  // Events whose threads have not ended.
  size_t Running() const;
  std::vector<uint32_t> Uids() const;

 private:
  struct Event;
  void RunEvent(Event& event);
  void ReapEnded(std::vector<std::unique_ptr<Event>>& ended);

  ZyServer& m_server;
  Clock& m_clock;
  mutable std::mutex m_lock;  // the list, the macros, the stop flag
  MacroTable m_macros;
  bool m_stopped = false;
  std::vector<std::unique_ptr<Event>> m_events;
};

}  // namespace zy
