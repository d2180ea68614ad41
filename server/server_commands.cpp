// CreateServer, StartServer, the SVR settings commands, SVRRunServerSideScript,
// SVRExecQuery and DumpServerCharAttribs. Each finds its server by name first.
#include "server/server_commands.hpp"

#include "platform/log.hpp"
#include "script/command_processor.hpp"
#include "server/channel_key.hpp"
#include "server/server_db.hpp"

namespace zy {
namespace {

// CreateServer lowers a larger receive-thread request to this value and logs the request.
constexpr int kMaxReceiveThreads = 64;
// Each login field holds 24 UTF-16 units, so a minimum length above 24 could never be met by any
// login; SVRSetAuthMode rejects such values.
constexpr int kMaxLoginFieldUnits = 24;

// Builds the log prefix most commands use. For example, "StartServer" becomes
// "ProcessPendingCommands-CMD_StartServer".
std::u16string Old(std::u16string_view name) {
  return u"ProcessPendingCommands-CMD_" + std::u16string(name);
}

// Fewer than `required` arguments logs "<prefix> incorrect parameter count:".
bool Require(const CommandCall& call, int required, std::u16string_view prefix) {
  // Only a lower bound: extra arguments are accepted and ignored.
  if (call.Count() >= required) return true;
  LogLineNumber(std::u16string(prefix) + u" incorrect parameter count:", call.Count());
  return false;
}

// Looks the server up by argument 0. If no server has that name, it logs the name with the prefix
// and returns null.
ZyServer* FindServer(ZyServerDB& servers, const CommandCall& call, std::u16string_view prefix) {
  ZyServer* server = servers.Find(call.Arg(0));
  if (!server) LogLinePair(std::u16string(prefix) + u" cannot find GetServerByName:", call.Arg(0));
  return server;
}

// The usual command: a count, then the server.
ZyServer* Target(ZyServerDB& servers, const CommandCall& call, int required,
                 std::u16string_view prefix) {
  // The count is checked before the lookup, so argument 0 is read only once it exists. Every
  // caller passes a required count of at least 1.
  return Require(call, required, prefix) ? FindServer(servers, call, prefix) : nullptr;
}

// Accepts only unsigned text up to 65535. For example, "70000" or "abc" is logged and returns
// false, leaving `port` unchanged.
bool Port(const CommandCall& call, int index, uint16_t& port) {
  const std::optional<uint32_t> value = ParseUnsignedText(call.Arg(index));
  if (!value || *value > 65535) {
    LogLinePair(u"CreateServer port out of range:", call.Arg(index));
    return false;
  }
  port = static_cast<uint16_t>(*value);
  return true;
}

void CreateServer(ZyServerDB& servers, const CommandCall& call) {
  // The arguments are: name, port, remote port, receive threads, package size, rate in ms, local
  // IP. Counts outside 6..14 are refused before anything is parsed.
  if (call.Count() < 6 || call.Count() > 14) {
    LogLineNumber(Old(call.Name()) + u" incorrect parameter count:", call.Count());
    return;
  }
  ServerOpenSettings settings;
  // The check short-circuits, so a bad local port stops the command before the remote port is
  // parsed; only the first bad port is logged.
  if (!Port(call, 1, settings.port) || !Port(call, 2, settings.remotePort)) return;
  settings.receiveThreads = call.Int(3);
  // For example, a request for 100 threads is logged and 64 are used.
  if (settings.receiveThreads > kMaxReceiveThreads) {
    LogLineNumber(u"CreateServer receive threads capped at 64, asked:", settings.receiveThreads);
    settings.receiveThreads = kMaxReceiveThreads;
  }
  settings.packageSize = call.Int(4);
  settings.localIp = call.Arg(6);
  // Replaces any server already under this name. The new one is registered even when it fails to
  // bind.
  servers.Create(call.Arg(0), call.Int(5), settings);
}

void StartServer(ZyServerDB& servers, const CommandCall& call) {
  // Each receive thread's script context starts with a copy of this processor's macro table.
  if (ZyServer* server = Target(servers, call, 1, Old(call.Name()))) {
    server->StartServer(call.Processor().Macros());
  }
}

void SetTrigger(ZyServerDB& servers, const CommandCall& call) {
  ZyServer* server = Target(servers, call, 3, Old(call.Name()));
  if (!server) return;
  // The trigger is named by text in argument 1. An unknown name is logged and nothing is set.
  const std::optional<ServerTrigger> trigger = TriggerByIdentifier(call.Arg(1));
  if (!trigger) {
    LogLinePair(Old(call.Name()) + u" cannot find trigger identifier:", call.Arg(1));
    return;
  }
  server->SetTrigger(*trigger, call.Arg(2));
}

// Used by the two authentication-script commands. The trigger is fixed by the caller, so argument
// 1 is the script text itself.
void SetOneTrigger(ZyServerDB& servers, const CommandCall& call, ServerTrigger trigger) {
  if (ZyServer* server = Target(servers, call, 2, Old(call.Name()))) {
    server->SetTrigger(trigger, call.Arg(1));
  }
}

// Sets one text on the server through a ZyServer setter member pointer; the three broadcast
// commands share it.
void SetText(ZyServerDB& servers, const CommandCall& call,
             void (ZyServer::*set)(std::u16string)) {
  if (ZyServer* server = Target(servers, call, 2, Old(call.Name()))) (server->*set)(call.Arg(1));
}

void AddAttribute(ZyServerDB& servers, const CommandCall& call, std::u16string_view prefix,
                  bool no_database) {
  // Checks its own 3..5 bounds instead of using Target, then looks the server up.
  if (call.Count() < 3 || call.Count() > 5) {
    LogLineNumber(std::u16string(prefix) + u" incorrect parameter count:", call.Count());
    return;
  }
  if (ZyServer* server = FindServer(servers, call, prefix)) {
    // no_database is true only for SVRAddAttributeNoDB.
    server->Definitions().Add(call.Arg(1), call.Arg(2), call.Arg(3), call.Arg(4), no_database);
  }
}

void SetOdbcParams(ZyServerDB& servers, const CommandCall& call) {
  if (ZyServer* server = Target(servers, call, 6, Old(call.Name()))) {
    // Arguments 1..4 form the connection texts and argument 5 is the kind. The server also hands
    // them to its own database interface.
    server->SetOdbcParams({call.Arg(1), call.Arg(2), call.Arg(3), call.Arg(4)}, call.Arg(5));
  }
}

void ExecQuery(ZyServerDB& servers, const CommandCall& call) {
  ZyServer* server = Target(servers, call, 2, Old(call.Name()));
  // A failed query is only logged with its text; the command reports nothing back.
  if (server && !server->Database().ExecSqlQuery(call.Arg(1))) {
    LogLinePair(u"ProcessPendingCommands-ExecSqlQuery Query failed:", call.Arg(1));
  }
}

void RunServerSideScript(ZyServerDB& servers, const CommandCall& call) {
  if (ZyServer* server = Target(servers, call, 2, Old(call.Name()))) {
    server->RunServerSideScript(call.Arg(1));
  }
}

void DumpServerCharAttribs(ZyServerDB& servers, const CommandCall& call) {
  // This command's prefix is fixed, not built by Old.
  const std::u16string prefix = u"ProcessPendingCommands- DumpServerCharAttribs";
  ZyServer* server = Target(servers, call, 2, prefix);
  if (!server) return;
  // DumpSessionOf returns nullopt when the user has no session; that case is logged as an unknown
  // user.
  if (auto dump = server->DumpSessionOf(call.Arg(1))) {
    LogLine(*dump);
  } else {
    LogLinePair(prefix + u" cannot find user:", call.Arg(1));
  }
}

// SVRSetAuthMode(server, mode [, minimum length]): mode 0, 1 or 2, the
// length 0..24 (the login fields hold 24 units).
void SetAuthMode(ZyServerDB& servers, const CommandCall& call) {
  ZyServer* server = Target(servers, call, 2, call.Name());
  if (!server) return;
  // Both values are validated before either is set, so any bad argument changes nothing. For
  // example, (srv, 1, 30) is logged and the mode also stays as it was.
  const std::optional<uint32_t> mode = ParseUnsignedText(call.Arg(1));
  if (!mode || *mode > 2) {
    LogLinePair(u"SVRSetAuthMode unknown authentication mode:", call.Arg(1));
    return;
  }
  std::optional<uint32_t> length;
  if (call.Count() >= 3) {
    length = ParseUnsignedText(call.Arg(2));
    if (!length || *length > kMaxLoginFieldUnits) {
      LogLinePair(u"SVRSetAuthMode minimum length must be 0 to 24:", call.Arg(2));
      return;
    }
  }
  server->SetAuthMode(static_cast<int>(*mode));
  if (length) server->SetMinimumLength(static_cast<int>(*length));
}

// SVRSetSessionTimeout(server, seconds): 0 keeps silent sessions.
void SetSessionTimeout(ZyServerDB& servers, const CommandCall& call) {
  ZyServer* server = Target(servers, call, 2, call.Name());
  if (!server) return;
  const std::optional<uint32_t> seconds = ParseUnsignedText(call.Arg(1));
  // The bound keeps seconds * 1000 within uint32_t. The largest value accepted is 4294967, which
  // gives 4294967000 ms.
  if (!seconds || *seconds > UINT32_MAX / 1000) {
    LogLinePair(u"SVRSetSessionTimeout seconds must be a number:", call.Arg(1));
    return;
  }
  server->SetSessionTimeoutMs(*seconds * 1000);
}

}  // namespace

// Stores the clock in the registry before registering, so servers created afterwards use it. Every
// handler captures `servers` by reference, so the registry must outlive the processor's handlers.
void RegisterServerCommands(ZyCommandProcessor& commands, ZyServerDB& servers, Clock& clock) {
  servers.SetClock(clock);
  // `on` adapts a function taking (servers, call) into a processor handler; each handler is copied
  // into its lambda.
  auto on = [&](const char16_t* name, auto handler) {
    commands.RegisterHandler(name, [&servers, handler](const CommandCall& call) {
      handler(servers, call);
    });
  };
  on(u"CreateServer", CreateServer);
  on(u"StartServer", StartServer);
  on(u"SVRSetAuthClientSideScript", [](ZyServerDB& s, const CommandCall& call) {
    SetOneTrigger(s, call, ServerTrigger::kAuthClientSide);
  });
  on(u"SVRSetAuthServerSideScript", [](ZyServerDB& s, const CommandCall& call) {
    SetOneTrigger(s, call, ServerTrigger::kAuthServerSide);
  });
  on(u"SVRRunServerSideScript", RunServerSideScript);
  on(u"SVRSetTrigger", SetTrigger);
  on(u"SVRSetBroadcastIdentifier", [](ZyServerDB& s, const CommandCall& call) {
    SetText(s, call, &ZyServer::SetBroadcastIdentifier);
  });
  on(u"SVRSetBroadcastSeparator", [](ZyServerDB& s, const CommandCall& call) {
    SetText(s, call, &ZyServer::SetBroadcastSeparator);
  });
  on(u"SVRSetBroadcastVisualID", [](ZyServerDB& s, const CommandCall& call) {
    SetText(s, call, &ZyServer::SetBroadcastVisualId);
  });
  on(u"SVRAddAttribute", [](ZyServerDB& s, const CommandCall& call) {
    AddAttribute(s, call, Old(call.Name()), false);
  });
  on(u"SVRAddAttributeNoDB", [](ZyServerDB& s, const CommandCall& call) {
    AddAttribute(s, call, u"ProcessPendingCommands-SVRAddAttributeNoDB", true);
  });
  on(u"SVRSetODBCParams", SetOdbcParams);
  on(u"SVRExecQuery", ExecQuery);
  on(u"DumpServerCharAttribs", DumpServerCharAttribs);
  on(u"SVRSetAuthMode", SetAuthMode);
  on(u"SVRSetSessionTimeout", SetSessionTimeout);
  // The synchronised-table and collection-definition commands are registered along with the server
  // commands.
  RegisterDbSyncCommands(commands, servers);
}

}  // namespace zy
