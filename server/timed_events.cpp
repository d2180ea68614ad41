// Timed events: creating, closing, the event threads and their ends.
#include "server/timed_events.hpp"

#include <algorithm>
#include <chrono>

#include "platform/log.hpp"
#include "server/server_script_context.hpp"

namespace zy {

// Each Event lives in the registry's list through a unique_ptr, and its thread holds a reference
// to it, so it must outlive the join of that thread.
struct ZyTimedEventRegistry::Event {
  std::u16string name;
  uint32_t uid = 0;
  int32_t intervalMs = 0;
  std::u16string script;
  std::unique_ptr<ZyServerScriptContext> context;
  std::mutex lock;  // closing, stopping
  std::condition_variable wake;
  bool closing = false;
  bool stopping = false;
  // The event's own thread sets this as its very last step, so reaping never frees an event whose
  // thread still uses it.
  bool ended = false;  // under the registry's lock: the uid is free again
  std::thread thread;
};

namespace {

char16_t TimedEventFold(char16_t unit) {
  // Only ASCII letters are folded; every other unit must match exactly.
  return (unit >= u'A' && unit <= u'Z') ? char16_t(unit - u'A' + u'a') : unit;
}

bool TimedEventNameEquals(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return TimedEventFold(x) == TimedEventFold(y); });
}

}  // namespace

ZyTimedEventRegistry::ZyTimedEventRegistry(ZyServer& server, Clock& clock)
    : m_server(server), m_clock(clock) {}

ZyTimedEventRegistry::~ZyTimedEventRegistry() { Stop(); }

void ZyTimedEventRegistry::SetMacros(const MacroTable& macros) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_macros = macros;
}

uint32_t ZyTimedEventRegistry::Add(std::u16string_view name, int32_t interval_ms,
                                   std::u16string_view script) {
  if (interval_ms <= 0) {
    LogLineNumber(u"AddSvrTimeEvent interval must be above 0:", interval_ms);
    return 0;
  }
  std::vector<std::unique_ptr<Event>> ended;
  uint32_t uid = 0;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_stopped) return 0;
    // Ended events are reaped before numbering, so their uids can be reused. They are joined only
    // after the registry lock is released.
    ReapEnded(ended);
    auto event = std::make_unique<Event>();
    event->name.assign(name);
    event->intervalMs = interval_ms;
    event->script.assign(script);
    event->context = std::make_unique<ZyServerScriptContext>(m_server, m_clock);
    event->context->Macros() = m_macros;
    // The smallest free uid from 1 is taken: with live events 1, 2 and 4, the new one gets 3.
    uid = 1;
    while (std::any_of(m_events.begin(), m_events.end(),
                       [uid](const auto& e) { return e->uid == uid; })) {
      ++uid;
    }
    event->uid = uid;
    // The reference is taken before the move; only the unique_ptr moves, not the Event. The thread
    // starts under the lock, so its final step cannot run before the event is listed.
    Event& started = *event;
    m_events.push_back(std::move(event));
    started.thread = std::thread([this, &started] { RunEvent(started); });
  }
  // The reaped events are destroyed when `ended` leaves scope, after their threads are joined.
  for (auto& event : ended) event->thread.join();
  return uid;
}

// Ended events leave the list (their threads are joined by the caller,
// outside the lock).
void ZyTimedEventRegistry::ReapEnded(std::vector<std::unique_ptr<Event>>& ended) {
  for (auto it = m_events.begin(); it != m_events.end();) {
    if ((*it)->ended) {
      ended.push_back(std::move(*it));
      it = m_events.erase(it);
    } else {
      ++it;
    }
  }
}

bool ZyTimedEventRegistry::Close(std::u16string_view name) {
  std::lock_guard<std::mutex> lock(m_lock);
  for (const auto& event : m_events) {
    if (event->ended || !TimedEventNameEquals(event->name, name)) continue;
    std::lock_guard<std::mutex> event_lock(event->lock);
    // Events already closing are skipped, so repeated Close calls for one name close its events
    // one per call.
    if (event->closing) continue;
    event->closing = true;
    event->wake.notify_all();
    return true;
  }
  // This is also logged when every matching event was already closing or ended.
  LogLinePair(u"ProcessPendingCommands- CloseSvrTimeEvent failed to find event named:", name);
  return false;
}

void ZyTimedEventRegistry::Stop() {
  std::vector<std::unique_ptr<Event>> events;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // The flag is set in the same locked section that empties the list. Any Add that ran first is
    // stopped here, and any later one is refused.
    m_stopped = true;
    events.swap(m_events);
    for (auto& event : events) {
      std::lock_guard<std::mutex> event_lock(event->lock);
      event->stopping = true;
      event->wake.notify_all();
    }
  }
  // Each thread's last step takes m_lock, so the joins must happen after it is released. A second
  // Stop finds the list empty.
  for (auto& event : events) event->thread.join();
}

size_t ZyTimedEventRegistry::Running() const {
  std::lock_guard<std::mutex> lock(m_lock);
  // Ended events stay listed until the next Add reaps them, so they are excluded here.
  return static_cast<size_t>(std::count_if(m_events.begin(), m_events.end(),
                                           [](const auto& e) { return !e->ended; }));
}

std::vector<uint32_t> ZyTimedEventRegistry::Uids() const {
  std::lock_guard<std::mutex> lock(m_lock);
  std::vector<uint32_t> uids;
  for (const auto& event : m_events) {
    if (!event->ended) uids.push_back(event->uid);
  }
  return uids;
}

// Sleeps the interval on the event's condition; runs the script unless it
// was closed or stopped meanwhile.
void ZyTimedEventRegistry::RunEvent(Event& event) {
  const auto interval = std::chrono::milliseconds(event.intervalMs);
  std::unique_lock<std::mutex> lock(event.lock);
  // The predicate is checked before waiting and again after any wakeup. A timeout with neither
  // flag set runs the script once. Each interval starts after the previous run, so a 30 ms script
  // every 100 ms runs about every 130 ms.
  while (!event.wake.wait_for(lock, interval, [&] { return event.closing || event.stopping; })) {
    // The event lock is released while the script runs, so Close and Stop never wait on a running
    // script.
    lock.unlock();
    event.context->ProcessScript(0, event.script, true);
    lock.lock();
  }
  lock.unlock();
  // The flag is set under the registry lock, the lock that Running, Uids and ReapEnded read it
  // under.
  std::lock_guard<std::mutex> registry(m_lock);
  event.ended = true;
}

}  // namespace zy
