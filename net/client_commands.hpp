// The client's script commands: creating and starting connections, sending
// scripts, macro calls and attribute updates to the server, the connection
// scripts, the timing readers and the manual send cycle. The engine
// registers them at start-up; received text reaches its command processor.
#pragma once

namespace zy {

class Clock;
class ZyClientDB;
class ZyCommandProcessor;

void RegisterClientCommands(ZyCommandProcessor& commands, ZyClientDB& clients, Clock& clock);

}  // namespace zy
