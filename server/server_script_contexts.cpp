// A server's own script context and those of its receive threads and
// login workers.
#include "server/server_script_contexts.hpp"

#include "server/server_script_context.hpp"

namespace zy {

ZyServerScriptContexts::ZyServerScriptContexts(ZyServer& server, Clock& clock)
    : m_server(server),
      m_clock(clock),
      m_ownContext(std::make_unique<ZyServerScriptContext>(server, clock)) {}

ZyServerScriptContexts::~ZyServerScriptContexts() = default;

// The macros are kept for thread contexts made later and copied into the own context; thread
// contexts that already exist keep the macros they were given.
void ZyServerScriptContexts::SetMacros(const MacroTable& macros) {
  m_macros = macros;
  m_ownContext->Macros() = macros;
}

// The map slot for a thread, keyed by its address, is empty on the first call, and only then is a
// context made and given the stored macros.
ZyServerScriptContext& ZyServerScriptContexts::ForThread(const ZyThread& thread) {
  std::lock_guard<std::mutex> lock(m_contextsLock);
  auto& context = m_threadContexts[&thread];
  if (!context) {
    context = std::make_unique<ZyServerScriptContext>(m_server, m_clock);
    context->Macros() = m_macros;
  }
  return *context;
}

}  // namespace zy
