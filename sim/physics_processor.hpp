// ZyPhysicsProcessor: the physics thread. It steps the entity world about
// 60 times a second, each step under the world lock, which the main tick
// also holds from before command processing until drawing starts.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.hpp"
#include "platform/thread.hpp"

namespace zy {

class ZyEntityWorld;
class ZyWorldData;

class ZyPhysicsProcessor : public ZyThread, public ZyCriticalSection {
 public:
  static constexpr uint32_t kStepMs = 16;

  ZyPhysicsProcessor(ZyEntityWorld& entities, ZyWorldData& world, Clock& clock);
  ~ZyPhysicsProcessor() override;

  // The world lock (re-entrant).
  std::recursive_mutex& WorldLock() { return Mutex(); }
  // Sets the stop request under the lock; no step runs after it returns.
  void CloseDown();
  uint64_t StepCount() const { return m_steps; }

 protected:
  void Run() override;

 private:
  void Step();

  ZyEntityWorld& m_entities;
  ZyWorldData& m_world;
  Clock& m_clock;
  std::atomic<uint64_t> m_steps{0};
};

}  // namespace zy
