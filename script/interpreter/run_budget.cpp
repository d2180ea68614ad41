// The run budget and the text length check.
#include "script/interpreter/run_budget.hpp"

#include "platform/log.hpp"

namespace zy {

// Lengths up to kMaxTextLength pass silently; only a refusal logs, with the caller's label and the
// length.
bool TextFits(std::u16string_view what, size_t length) {
  if (length <= kMaxTextLength) return true;
  LogLineNumber(std::u16string(what) + u" refused a text longer than the limit, length",
                static_cast<long long>(length));
  return false;
}

void RunBudget::Reset() {
  m_loopPasses = 0;
  m_work = 0;
  m_spent = false;
}

// A spent budget refuses without logging again; the pass that would exceed kRunLoopPassBudget
// spends it.
bool RunBudget::TakeLoopPass() {
  if (m_spent) return false;
  if (++m_loopPasses <= kRunLoopPassBudget) return true;
  m_spent = true;
  LogLineNumber(u"Script error:loop budget spent, script chain stopped, loop passes",
                static_cast<long long>(kRunLoopPassBudget));
  return false;
}

// Units are added before the check, so the crossing call is refused and the log shows the total
// including them.
bool RunBudget::TakeWork(size_t units) {
  if (m_spent) return false;
  m_work += units;
  if (m_work <= m_workLimit) return true;
  m_spent = true;
  LogLineNumber(u"Script error:work budget spent, script chain stopped, units",
                static_cast<long long>(m_work));
  return false;
}

}  // namespace zy
