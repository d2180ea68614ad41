// ZyServerScriptContexts: the script contexts of one server. Its own
// context runs SVRRunServerSideScript on the main thread; each receive
// thread gets one of its own on its first datagram, so client scripts run
// in parallel without sharing script state. Every context starts with the
// server macros given when the server starts.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/clock.hpp"
#include "script/interpreter/macro_table.hpp"

namespace zy {

class MessageHandler;
class ZyServer;
class ZyServerScriptContext;

class ZyServerScriptContexts {
 public:
  // `server` is what the contexts' commands act on; only kept here.
  ZyServerScriptContexts(ZyServer& server, Clock& clock);
  virtual ~ZyServerScriptContexts();

  // Before the receive threads start: the macros of every context.
  void SetMacros(const MacroTable& macros);
  ZyServerScriptContext& Own() { return *m_ownContext; }
  // The receive thread's context, made when first asked for.
  ZyServerScriptContext& ForThread(const MessageHandler& thread);

 private:
  ZyServer& m_server;
  Clock& m_clock;
  MacroTable m_macros;  // copied into each receive thread's context
  std::unique_ptr<ZyServerScriptContext> m_ownContext;
  std::mutex m_contextsLock;  // the map, not the contexts in it
  std::map<const MessageHandler*, std::unique_ptr<ZyServerScriptContext>> m_threadContexts;
};

}  // namespace zy
