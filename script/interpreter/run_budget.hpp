// What one outermost run of script text may spend, shared by every run
// nested in it (macros, RunCmd, immediate posts, scripts): loop passes and
// work, the units of text read from values or built. Once either is spent
// the budget stays spent and the interpreter unwinds the whole chain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/interpreter/script_limits.hpp"

namespace zy {

class RunBudget {
 public:
  // A fresh budget for the next outermost run; the work limit stays.
  void Reset();
  void SetWorkLimit(uint64_t units) { m_workLimit = units; }
  uint64_t WorkLimit() const { return m_workLimit; }

  // False once the budget is spent; the call that spends it logs one line.
  bool TakeLoopPass();
  bool TakeWork(size_t units);

  bool Spent() const { return m_spent; }
  uint64_t LoopPasses() const { return m_loopPasses; }
  uint64_t Work() const { return m_work; }

 private:
  uint64_t m_loopPasses = 0;
  uint64_t m_work = 0;
  uint64_t m_workLimit = kRunWorkBudget;
  bool m_spent = false;
};

}  // namespace zy
