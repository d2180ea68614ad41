// Macro commands: DefMacro, RunMacro, RunCmd, RunMacroNow, IfElseValueInRange.
#include "script/command_processor.hpp"

namespace zy {

void ZyCommandProcessor::RegisterMacroCommands() {}

}  // namespace zy
