// ZyServerScriptContexts: the script contexts of one server. Its own
// context runs SVRRunServerSideScript on the main thread; each receive
// thread gets one of its own on its first datagram, so client scripts run
// in parallel without sharing script state. Every context starts with the
// server macros given when the server starts. Login workers get theirs the
// same way, for the login triggers they run.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/clock.hpp"
#include "script/interpreter/macro_table.hpp"

namespace zy {

class ZyServer;
class ZyServerScriptContext;
class ZyThread;

class ZyServerScriptContexts {
 public:
  // `server` is what the contexts' commands act on; only kept here.
  ZyServerScriptContexts(ZyServer& server, Clock& clock);
  virtual ~ZyServerScriptContexts();

  // Before the receive threads start: the macros of every context.
  void SetMacros(const MacroTable& macros);
  ZyServerScriptContext& Own() { return *m_ownContext; }
  // The context of a receive thread or login worker, made when first asked
  // for; it lives as long as the server, so a thread keeps its own.
  ZyServerScriptContext& ForThread(const ZyThread& thread);

 private:
  ZyServer& m_server;
  Clock& m_clock;
  MacroTable m_macros;  // copied into each thread's context
  std::unique_ptr<ZyServerScriptContext> m_ownContext;
  std::mutex m_contextsLock;  // the map, not the contexts in it
  std::map<const ZyThread*, std::unique_ptr<ZyServerScriptContext>> m_threadContexts;
};

}  // namespace zy
