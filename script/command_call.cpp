// Argument access and count tests for command handlers.
#include "script/command_call.hpp"

#include "platform/log.hpp"

namespace zy {

// An index out of range, negative ones included, returns a function-local static empty string. The
// reference therefore stays valid after the call.
const std::u16string& CommandCall::Arg(int i) const {
  static const std::u16string empty;
  return (i >= 0 && i < Count()) ? m_args[i] : empty;
}

bool CommandCall::RequireArgs(int required) const {
  if (Count() >= required) return true;
  LogLineNumber(std::u16string(m_name) + u" incorrect parameter count:", Count());
  return false;
}

// This is the same count test as RequireArgs. Only the logged line differs, because it carries the
// "ProcessPendingCommands-CMD_" prefix.
bool CommandCall::RequireArgsOld(int required) const {
  if (Count() >= required) return true;
  LogLineNumber(u"ProcessPendingCommands-CMD_" + std::u16string(m_name) +
                    u" incorrect parameter count:",
                Count());
  return false;
}

}  // namespace zy
