// The server's life: construction and binding, settings, start, the
// per-thread script contexts, and destruction.
#include "server/server.hpp"

#include "net/message_handler.hpp"
#include "platform/log.hpp"
#include "server/server_script_context.hpp"

namespace zy {
namespace {

constexpr std::array<std::u16string_view, static_cast<size_t>(ServerTrigger::kCount)> kTriggerIds = {
    u"ONAUTH_CLIENTSIDE_SCRIPT",  u"ONAUTH_SVRSIDE_SCRIPT",     u"ONAUTHFAIL_USERLENGTH",
    u"ONAUTHFAIL_PASSLENGTH",     u"ONAUTHFAIL_USERNAME_INUSE", u"ONAUTHFAIL_USER_AND_PASS",
    u"ONINVALID_UID",
};

size_t Index(ServerTrigger trigger) { return static_cast<size_t>(trigger); }

}  // namespace

std::optional<ServerTrigger> TriggerByIdentifier(std::u16string_view identifier) {
  for (size_t i = 0; i < kTriggerIds.size(); ++i) {
    if (kTriggerIds[i] == identifier) return static_cast<ServerTrigger>(i);
  }
  return std::nullopt;
}

ZyServer::ZyServer(std::u16string name, int32_t rate_ms, Clock& clock)
    : ZyUDPConnection(clock, std::move(name)),
      m_clock(clock),
      m_commRate(rate_ms),
      m_lastSweep(clock.NowMs()),
      m_ownContext(std::make_unique<ZyServerScriptContext>(*this, clock)) {}

// The lock report comes first, while everything it probes still exists;
// the receive threads stop before the sessions and contexts they use go.
ZyServer::~ZyServer() {
  ReportLocks();
  Shutdown();
}

bool ZyServer::OpenServer(const ServerOpenSettings& settings) {
  const bool opened = Open(settings.localIp, settings.port, settings.remotePort,
                           settings.receiveThreads, settings.packageSize);
  LogLinePair(opened ? u"Server started:" : u"Error:Server cannot start:", Name());
  return opened;
}

bool ZyServer::StartServer(const MacroTable& macros, ZyEngine* owner) {
  if (m_table) {
    // Rebuilding the table under running receive threads would pull their
    // sessions away while they use them.
    LogLinePair(u"StartServer server already started:", Name());
    return false;
  }
  m_table = std::make_unique<ZySessionTable>(m_definitions.IndexedNames());
  m_macros = macros;
  m_ownContext->Macros() = macros;
  DatabaseTexts texts;
  {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    texts = m_databaseTexts;
  }
  if (!texts[1].empty()) GenerateDefaultODBCTables();
  return Start(texts, owner);
}

void ZyServer::GenerateDefaultODBCTables() {
  if (!m_database.Connected()) {
    LogLine(u"GenerateDefaultODBCTables() failed because no available ODBC connection");
  }
}

ZyServerScriptContext& ZyServer::ThreadContext(const MessageHandler& thread) {
  std::lock_guard<std::mutex> lock(m_contextsLock);
  auto& context = m_threadContexts[&thread];
  if (!context) {
    context = std::make_unique<ZyServerScriptContext>(*this, m_clock);
    context->Macros() = m_macros;
  }
  return *context;
}

void ZyServer::RunServerSideScript(std::u16string_view text) {
  m_ownContext->ProcessScript(0, text, false);
}

void ZyServer::SetTrigger(ServerTrigger trigger, std::u16string text) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_triggers[Index(trigger)] = std::move(text);
}

std::u16string ZyServer::Trigger(ServerTrigger trigger) const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_triggers[Index(trigger)];
}

void ZyServer::SetAuthMode(int mode) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_authMode = mode;
}

int ZyServer::AuthMode() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_authMode;
}

void ZyServer::SetMinimumLength(int length) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_minimumLength = length;
}

int ZyServer::MinimumLength() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_minimumLength;
}

void ZyServer::SetSessionTimeoutMs(uint32_t ms) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_sessionTimeoutMs = ms;
}

uint32_t ZyServer::SessionTimeoutMs() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_sessionTimeoutMs;
}

void ZyServer::SetBroadcastIdentifier(std::u16string text) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_broadcastIdentifier = std::move(text);
}

void ZyServer::SetBroadcastSeparator(std::u16string text) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_broadcastSeparator = std::move(text);
}

void ZyServer::SetBroadcastVisualId(std::u16string text) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_broadcastVisualId = std::move(text);
}

void ZyServer::SetOdbcParams(const DatabaseTexts& texts, std::u16string_view kind) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_databaseKind.assign(kind);
  m_databaseTexts = texts;
  m_database.SetConnectionTexts(texts);
  m_database.Disconnect();
  if (kind == u"MSSQL") {
    m_loginUpdateFormat =
        u"UPDATE tblAuthentication set uid = '%u',ip = '%s',lastUpdate = GetDate() where "
        u"username = '%s'";
    m_attributeUpdateFormat =
        u"UPDATE tblAuthentication set %s = '%s',lastUpdate = GetDate() where uid = '%u'";
  } else if (kind == u"MYSQL") {
    m_loginUpdateFormat =
        u"UPDATE tblAuthentication set uid = '%u',ip = '%s',lastUpdate = CURRENT_TIMESTAMP "
        u"where username = '%s'";
    m_attributeUpdateFormat =
        u"UPDATE tblAuthentication set %s = '%s',lastUpdate = CURRENT_TIMESTAMP where uid = "
        u"'%u'";
  }
}

std::u16string ZyServer::LoginUpdateFormat() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_loginUpdateFormat;
}

std::u16string ZyServer::AttributeUpdateFormat() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_attributeUpdateFormat;
}

}  // namespace zy
