// ConnectToServer, StartClient, SendScriptToServer, SendCmdToSvr,
// SetAttributeOnServer, the connection-script setters, the "ToDyn"
// readers, ClientManualSendCycle, NetworkConnectionAvail, PostExternalMsg.
#include "net/client_commands.hpp"

#include "net/client_db.hpp"
#include "platform/log.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// Only an upper bound is applied to the thread count here. Lower values pass through unchanged to
// the client's settings.
constexpr int kMaxReceiveThreads = 64;

// This builds the older "ProcessPendingCommands-CMD_<name> <rest>" form that some commands still
// log.
std::u16string Old(std::u16string_view name, std::u16string_view rest) {
  return u"ProcessPendingCommands-CMD_" + std::u16string(name) + u" " + std::u16string(rest);
}

// "ProcessPendingCommands-CMD_<name> cannot find client connection param 1:"
// (the prefix differs between commands, so it is handed in whole).
ZyClient* FindClient(ZyClientDB& clients, const CommandCall& call, std::u16string_view prefix) {
  ZyClient* client = clients.Find(call.Arg(0));
  if (!client) {
    LogLinePair(std::u16string(prefix) + u" cannot find client connection param 1:", call.Arg(0));
  }
  return client;
}

// Arguments are joined with bare commas. For arguments (c, 1, Foo, 3) with first 2, the result is
// "Foo,3". If first is at or past the count, the result is empty.
std::u16string JoinFrom(const CommandCall& call, int first) {
  std::u16string text;
  for (int i = first; i < call.Count(); ++i) {
    if (i > first) text += u',';
    text += call.Arg(i);
  }
  return text;
}

bool PortArgument(const CommandCall& call, int index, uint16_t& port) {
  const int32_t value = call.Int(index);
  // Port 0 is accepted. The log shows the argument's text rather than the converted number.
  if (value < 0 || value > 65535) {
    LogLinePair(u"ConnectToServer port out of range:", call.Arg(index));
    return false;
  }
  port = static_cast<uint16_t>(value);
  return true;
}

void ConnectToServer(ZyClientDB& clients, const CommandCall& call) {
  // Arguments: client name, local port, server port, receive threads, package size, server IP, and
  // an optional local IP. The package size is not checked here; the client clamps it when it is
  // built.
  if (call.Count() < 6 || call.Count() > 7) {
    LogLineNumber(Old(call.Name(), u"incorrect parameter count:"), call.Count());
    return;
  }
  ClientSettings settings;
  if (!PortArgument(call, 1, settings.localPort) || !PortArgument(call, 2, settings.serverPort)) {
    return;
  }
  settings.receiveThreads = call.Int(3);
  if (settings.receiveThreads > kMaxReceiveThreads) {
    LogLineNumber(u"ConnectToServer receive threads capped at 64, asked:", settings.receiveThreads);
    settings.receiveThreads = kMaxReceiveThreads;
  }
  settings.packageSize = call.Int(4);
  settings.serverIp = call.Arg(5);
  if (call.Count() == 7) settings.localIp = call.Arg(6);
  clients.Connect(call.Arg(0), settings);
}

void StartClient(ZyClientDB& clients, const CommandCall& call) {
  if (call.Count() < 1) {
    LogLineNumber(Old(call.Name(), u"incorrect parameter count:"), call.Count());
    return;
  }
  // After the first check, exactly 1 or 3 arguments pass. Two arguments, or more than three, get
  // the "**" count line.
  if (call.Count() == 2 || call.Count() > 3) {
    LogLineNumber(Old(call.Name(), u"incorrect parameter count**:"), call.Count());
    return;
  }
  if (ZyClient* client = FindClient(clients, call, u"ProcessPendingCommands-CMD_StartClient")) {
    client->StartClient(call.Arg(1), call.Arg(2));
  }
}

// SendScriptToServer, SendCmdToSvr and SetAttributeOnServer differ only in
// the text they send.
void SendToServer(ZyClientDB& clients, const CommandCall& call, const std::u16string& text) {
  const std::u16string prefix = u"ProcessPendingCommands-CMD_" + std::u16string(call.Name());
  ZyClient* client = FindClient(clients, call, prefix);
  // A non-zero argument 1 queues on the reliable box, otherwise on the unreliable one. A failed
  // send is logged with the client's name.
  if (client && !client->SendScript(text, call.Int(1) != 0)) {
    LogLinePair(prefix + u" SendScriptToServer failed:", call.Arg(0));
  }
}

void SetScript(ZyClientDB& clients, const CommandCall& call, void (ZyClient::*set)(std::u16string)) {
  if (!call.RequireArgsOld(2)) return;
  const std::u16string prefix = u"ProcessPendingCommands-CMD_" + std::u16string(call.Name());
  // The member pointer selects which of the three scripts argument 1 replaces. The text is stored
  // as given.
  if (ZyClient* client = FindClient(clients, call, prefix)) (client->*set)(call.Arg(1));
}

// Stores a client's number into the dynamic value named by argument 2.
// `prefix` is the start of every line the command logs.
template <typename Read>
void ToDyn(ZyClientDB& clients, const CommandCall& call, std::u16string_view prefix,
           int required, Read read) {
  // The required count differs by command: CLIENTLastCommDurationToDyn needs 1 argument, and the
  // ping and rate readers need 2.
  if (call.Count() < required) {
    LogLineNumber(std::u16string(prefix) + u" incorrect parameter count:", call.Count());
    return;
  }
  ZyClient* client = FindClient(clients, call, prefix);
  if (!client) return;
  if (!call.Processor().DynValues().SetFromNumber(call.Arg(1), read(*client))) {
    LogLinePair(std::u16string(prefix) + u" setvalue cannot find id:", call.Arg(1));
  }
}

void ClientTimeTillSendToDyn(ZyClientDB& clients, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  const std::u16string prefix = u"ProcessPendingCommands-ClientTimeTillSendToDyn";
  ZyClient* client = FindClient(clients, call, prefix);
  // TimeTillSend is signed, and SetFromInt keeps the negative values that mark an overdue cycle.
  if (client && !call.Processor().DynValues().SetFromInt(call.Arg(1), client->TimeTillSend())) {
    LogLinePair(prefix + u" setvalue cannot find id:", call.Arg(1));
  }
}

void ClientManualSendCycle(ZyClientDB& clients, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  // The command's own name is the whole log prefix here.
  if (ZyClient* client = FindClient(clients, call, call.Name())) client->ManualSendCycle();
}

void NetworkConnectionAvail(const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  // This writes 1 without looking at any client or socket.
  if (!call.Processor().DynValues().SetFromInt(call.Arg(0), 1)) {
    LogLinePair(u"NetworkConnectionAvail setvalue cannot find id:", call.Arg(0));
  }
}

void PostExternalMsg(ZyClientDB& clients, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  // Argument 0 is turned into a command id through the processor's map. Argument 1 is the message
  // text.
  const int id = call.Processor().CommandMap().LookupId(call.Arg(0));
  clients.PostExternalMessage({id, call.Arg(1), {}, {}});
}

}  // namespace

void RegisterClientCommands(ZyCommandProcessor& commands, ZyClientDB& clients, Clock& clock) {
  clients.SetClock(clock);
  // The poster keeps `commands` by reference, so the processor must outlive every post a client
  // makes. The same holds for `clients` in the `on` wrapper below.
  clients.SetPoster([&commands](std::u16string_view text, std::span<const uint8_t> payload) {
    PostOptions options;
    options.payload = payload;
    options.untrusted = true;  // the server's texts (and the connection scripts) run untrusted
    commands.PostCommandText(text, options);
  });
  auto on = [&](const char16_t* name, auto handler) {
    // Each handler takes the client database as its first parameter. The wrapper binds it, so the
    // processor sees a one-argument handler.
    commands.RegisterHandler(name, [&clients, handler](const CommandCall& call) {
      handler(clients, call);
    });
  };
  on(u"ConnectToServer", ConnectToServer);
  on(u"StartClient", StartClient);
  on(u"SendScriptToServer", [](ZyClientDB& c, const CommandCall& call) {
    // The script text in argument 2 is sent as is, while the next two commands wrap their joined
    // arguments. For example, SendCmdToSvr(c, 1, Foo, 3) sends "RunMacro(Foo,3)".
    if (call.RequireArgsOld(3)) SendToServer(c, call, call.Arg(2));
  });
  on(u"SendCmdToSvr", [](ZyClientDB& c, const CommandCall& call) {
    if (call.RequireArgsOld(3)) SendToServer(c, call, u"RunMacro(" + JoinFrom(call, 2) + u")");
  });
  on(u"SetAttributeOnServer", [](ZyClientDB& c, const CommandCall& call) {
    if (call.RequireArgsOld(3)) {
      SendToServer(c, call, u"SetClientAttributeValue(" + JoinFrom(call, 2) + u")");
    }
  });
  on(u"CLIENTLastCommDurationToDyn", [](ZyClientDB& c, const CommandCall& call) {
    ToDyn(c, call, u"ProcessPendingCommands-CMD_CLIENTLastCommDurationToDyn", 1,
          [](ZyClient& client) { return client.LastCommDuration(); });
  });
  on(u"ClientSetConnectTimeout", [](ZyClientDB& c, const CommandCall& call) {
    SetScript(c, call, &ZyClient::SetConnectTimeoutScript);
  });
  on(u"ClientSetConnInterruption", [](ZyClientDB& c, const CommandCall& call) {
    SetScript(c, call, &ZyClient::SetInterruptionScript);
  });
  on(u"ClientSetConnInterruptionEnd", [](ZyClientDB& c, const CommandCall& call) {
    SetScript(c, call, &ZyClient::SetInterruptionEndScript);
  });
  on(u"ClientPingToDyn", [](ZyClientDB& c, const CommandCall& call) {
    ToDyn(c, call, u"ProcessPendingCommands- ClientPingToDyn", 2,
          [](ZyClient& client) { return client.Ping(); });
  });
  on(u"ClientCommRateToDyn", [](ZyClientDB& c, const CommandCall& call) {
    ToDyn(c, call, u"ProcessPendingCommands- ClientCommRateToDyn", 2,
          [](ZyClient& client) { return client.CommRate(); });
  });
  on(u"ClientTimeTillSendToDyn", ClientTimeTillSendToDyn);
  on(u"ClientManualSendCycle", ClientManualSendCycle);
  on(u"NetworkConnectionAvail",
     [](ZyClientDB&, const CommandCall& call) { NetworkConnectionAvail(call); });
  on(u"PostExternalMsg", PostExternalMsg);
}

}  // namespace zy
