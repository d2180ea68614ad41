// The Log command's work, shared by every command set that has it: the
// arguments joined into one line, cut to kLogCommandUnits so a script (or
// a client that sent one) cannot write megabyte lines. Nothing is written
// for an empty line.
#pragma once

#include <span>
#include <string>

namespace zy {

void LogScriptLine(std::span<const std::u16string> parts);

}  // namespace zy
