// AddSvrTimeEvent and CloseSvrTimeEvent: the server command set's way to
// the server's timed-event registry.
#include "base/conversions.hpp"
#include "server/server.hpp"
#include "server/server_command_support.hpp"

namespace zy {
namespace {

// name, interval ms, script.
void AddSvrTimeEvent(const ServerCall& call) {
  if (!call.Require(3, u"ProcessPendingCommands- AddSvrTimeEvent incorrect parameter count:")) {
    return;
  }
  call.Server().TimedEvents().Add(call.Arg(0), ToInt(call.Arg(1)), call.Arg(2));
}

void CloseSvrTimeEvent(const ServerCall& call) {
  if (!call.Require(1, u"ProcessPendingCommands- CloseSvrTimeEvent incorrect parameter count:")) {
    return;
  }
  call.Server().TimedEvents().Close(call.Arg(0));
}

}  // namespace

void RegisterTimedEventCommands(ServerCommandTable& table) {
  RegisterServerCommand(table, u"AddSvrTimeEvent", AddSvrTimeEvent);
  RegisterServerCommand(table, u"CloseSvrTimeEvent", CloseSvrTimeEvent);
}

}  // namespace zy
