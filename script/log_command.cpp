/*
 * Concatenates the parts with no separator and logs the result through LogExcerpt; an empty result
 * is not logged.
 */
#include "script/log_command.hpp"

#include "platform/log.hpp"
#include "script/interpreter/script_limits.hpp"

namespace zy {

void LogScriptLine(std::span<const std::u16string> parts) {
  std::u16string line;
  for (const std::u16string& part : parts) line += part;
  if (!line.empty()) LogLine(LogExcerpt(line, kLogCommandUnits));
}

}  // namespace zy
