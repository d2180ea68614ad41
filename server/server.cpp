// The server's life: construction and binding, start, the settings that
// also reach its database interface, and destruction.
#include "server/server.hpp"

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/server_script_context.hpp"

namespace zy {

// The parts are handed the endpoint before it is made; none uses it until
// the server binds.
ZyServer::ZyServer(std::u16string name, int32_t rate_ms, Clock& clock)
    : m_commRate(rate_ms),
      m_sessions(m_settings, m_definitions, m_endpoint, clock),
      m_login(m_settings, m_sessions, m_endpoint, rate_ms),
      m_contexts(*this, clock),
      m_timedEvents(*this, clock),
      m_loginLimit(clock),
      m_reader(m_settings, m_sessions, m_login, LoginRouting{m_loginPool, m_loginLimit},
               m_contexts, m_endpoint, clock),
      m_loginPool(m_reader),
      m_endpoint(m_reader, clock, std::move(name)) {}

// The timed events end first: their scripts use every other part. The
// lock report comes next, while everything it probes still exists.
// The login workers stop while the socket they answer through is still
// open (a receive thread that queues a login meanwhile gets a refusal);
// then the receive threads stop before the sessions and contexts they use
// go.
ZyServer::~ZyServer() {
  m_timedEvents.Stop();
  m_sessions.ReportLocks();
  m_loginPool.Stop();
  m_endpoint.Shutdown();
}

bool ZyServer::OpenServer(const ServerOpenSettings& settings) {
  const bool opened = m_endpoint.Open(settings.localIp, settings.port, settings.remotePort,
                                      settings.receiveThreads, settings.packageSize);
  LogLinePair(opened ? u"Server started:" : u"Error:Server cannot start:", Name());
  return opened;
}

bool ZyServer::StartServer(const MacroTable& macros) {
  // Rebuilding the table under running receive threads would pull their
  // sessions away while they use them.
  if (!m_sessions.Build()) {
    LogLinePair(u"StartServer server already started:", Name());
    return false;
  }
  m_contexts.SetMacros(macros);
  m_timedEvents.SetMacros(macros);
  m_loginPool.Start(m_loginPoolSettings);
  const DatabaseTexts texts = m_settings.DatabaseConnectionTexts();
  if (!texts[1].empty()) GenerateDefaultODBCTables();
  return m_endpoint.Start(texts);
}

void ZyServer::GenerateDefaultODBCTables() {
  if (!m_database.Connected()) {
    LogLine(u"GenerateDefaultODBCTables() failed because no available ODBC connection");
  }
}

void ZyServer::RunServerSideScript(std::u16string_view text) {
  m_contexts.Own().ProcessScript(0, text, false);
}

// Kind "SQLITE": the first text names the account file (a plain file name
// in the current folder) that keeps registered accounts across restarts.
void ZyServer::SetOdbcParams(const DatabaseTexts& texts, std::u16string_view kind) {
  m_settings.SetOdbcParams(texts, kind);
  m_database.SetConnectionTexts(texts);
  m_database.Disconnect();
  if (kind != u"SQLITE") return;
  if (!IsPlainAccountFileName(texts[0])) {
    LogLinePair(u"SVRSetODBCParams account file must be a plain file name", texts[0]);
    return;
  }
  Accounts().KeepInFile(Utf16ToUtf8(texts[0]));
}

}  // namespace zy
