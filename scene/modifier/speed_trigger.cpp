// Speed trigger evaluation.
#include "scene/modifier/speed_trigger.hpp"

#include "base/vector3.hpp"

namespace zy {

bool EvaluateSpeedTrigger(SpeedTriggerData& trigger, Point3 position, uint32_t clock_ms) {
  // The first evaluation only stores the start position and never fires.
  if (!trigger.remembered) {
    trigger.rememberedPosition = position;
    trigger.remembered = true;
    return false;
  }
  // Unsigned differences: "after" and "passed" hold across the clock's wrap.
  const uint32_t since = clock_ms - trigger.lastCheckMs;
  // No check runs at the same millisecond or when the clock is more than 2^31 ms ahead, which
  // counts as being behind. No check runs either until strictly more than the interval has passed.
  // With intervalMs 500 and the last check at 1000, a clock of 1500 waits and 1501 checks.
  if (since == 0 || since > 0x80000000u || since <= trigger.intervalMs) return false;
  const float moved = Length(position - trigger.rememberedPosition);
  trigger.rememberedPosition = position;
  trigger.lastCheckMs = clock_ms;
  if (trigger.minimum <= moved && moved <= trigger.maximum) {
    // The trigger fires on entering the range, or at every in-range check when repeat is set.
    const bool fire = !trigger.inRange || trigger.repeat;
    trigger.inRange = true;
    return fire;
  }
  // Leaving the range re-arms a trigger that does not repeat.
  trigger.inRange = false;
  return false;
}

void FlagSpeedTrigger(SpeedTriggerData& trigger, bool in_range, uint32_t clock_ms) {
  trigger.inRange = in_range;
  trigger.lastCheckMs = clock_ms;
}

}  // namespace zy
