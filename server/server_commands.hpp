// The client commands that create, configure and start servers and run
// scripts on them. The engine registers them at start-up.
#pragma once

namespace zy {

class Clock;
class ZyCommandProcessor;
class ZyServerDB;

void RegisterServerCommands(ZyCommandProcessor& commands, ZyServerDB& servers, Clock& clock);
// Synchronised tables and collection definitions (db_sync_commands.cpp);
// RegisterServerCommands registers them too.
void RegisterDbSyncCommands(ZyCommandProcessor& commands, ZyServerDB& servers);

}  // namespace zy
