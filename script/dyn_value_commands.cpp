// Commands that add, change and read dynamic values.
#include "script/command_processor.hpp"

namespace zy {

void ZyCommandProcessor::RegisterDynValueCommands() {}

}  // namespace zy
