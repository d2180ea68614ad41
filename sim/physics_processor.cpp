// Physics thread loop.
#include "sim/physics_processor.hpp"

namespace zy {

ZyPhysicsProcessor::ZyPhysicsProcessor(ZyEntityWorld& entities, ZyWorldData& world, Clock& clock)
    : m_entities(entities), m_world(world), m_clock(clock) {}

ZyPhysicsProcessor::~ZyPhysicsProcessor() { CloseDown(); }

void ZyPhysicsProcessor::CloseDown() {
  {
    CriticalSectionLock lock(WorldLock());
    RequestStop();
  }
  Join();
}

void ZyPhysicsProcessor::Run() {
  while (!StopRequested()) {
    const uint32_t start = m_clock.NowMs();
    {
      CriticalSectionLock lock(WorldLock());
      if (StopRequested()) break;
      Step();
    }
    const uint32_t spent = m_clock.NowMs() - start;
    m_clock.SleepMs(spent < kStepMs ? kStepMs - spent : 0);
  }
}

void ZyPhysicsProcessor::Step() {
  (void)m_entities;
  (void)m_world;
  ++m_steps;
}

}  // namespace zy
