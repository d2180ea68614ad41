// WorldGate: the one lock over the simulated world (the entities and the
// world objects). The engine owns it and hands it by reference to whoever
// works on the world; nobody hands a held lock on. Who holds it, and when:
//   kTick     the main thread, from before command processing until the
//             frame's view of the world is queued;
//   kView     the renderer while it queues a view: inside the tick's hold
//             for the default frame, on its own for a custom pipeline's
//             views (drawing always runs outside the gate);
//   kStep     the physics thread, for one step;
//   kCommand  a command handler that touches entities or bodies.
// Re-entrant by design: handlers and the default frame's view take the
// gate again inside the tick's hold. Each Hold releases only what it took
// and puts back the phase it found.
#pragma once

#include <mutex>

namespace zy {

class WorldGate {
 public:
  enum class Phase { kOpen, kTick, kView, kStep, kCommand };

  class [[nodiscard]] Hold {
   public:
    Hold(WorldGate& gate, Phase phase) : m_gate(gate) {
      m_gate.m_mutex.lock();
      m_previous = m_gate.m_phase;
      m_gate.m_phase = phase;
    }
    ~Hold() {
      m_gate.m_phase = m_previous;
      m_gate.m_mutex.unlock();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    WorldGate& m_gate;
    Phase m_previous = Phase::kOpen;
  };

  Hold Enter(Phase phase) { return Hold(*this, phase); }
  // The holder's phase (kOpen when nobody holds the gate); only the thread
  // that holds the gate may ask.
  Phase CurrentPhase() const { return m_phase; }
  // True when this thread could take the gate now (it is not held by
  // another thread); for checks and tests, never for deciding to work.
  bool FreeForThisThread() {
    if (!m_mutex.try_lock()) return false;
    m_mutex.unlock();
    return true;
  }

 private:
  std::recursive_mutex m_mutex;
  Phase m_phase = Phase::kOpen;  // written only under m_mutex
};

}  // namespace zy
