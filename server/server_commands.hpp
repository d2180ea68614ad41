// The client commands that create, configure and start servers and run
// scripts on them. The engine registers them at start-up.
#pragma once

namespace zy {

class Clock;
class ZyCommandProcessor;
class ZyServerDB;

void RegisterServerCommands(ZyCommandProcessor& commands, ZyServerDB& servers, Clock& clock);

}  // namespace zy
