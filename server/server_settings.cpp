// The server's settings and the trigger identifiers scripts name them by.
#include "server/server_settings.hpp"

namespace zy {
namespace {

// Entries are in the order of ServerTrigger, so the entry at position i names the trigger whose
// value is i.
constexpr std::array<std::u16string_view, static_cast<size_t>(ServerTrigger::kCount)> kTriggerIds = {
    u"ONAUTH_CLIENTSIDE_SCRIPT",  u"ONAUTH_SVRSIDE_SCRIPT",     u"ONAUTHFAIL_USERLENGTH",
    u"ONAUTHFAIL_PASSLENGTH",     u"ONAUTHFAIL_USERNAME_INUSE", u"ONAUTHFAIL_USER_AND_PASS",
    u"ONINVALID_UID",
};

size_t Index(ServerTrigger trigger) { return static_cast<size_t>(trigger); }

}  // namespace

// A linear, case-sensitive search; the position of the match is cast straight back to the enum.
std::optional<ServerTrigger> TriggerByIdentifier(std::u16string_view identifier) {
  for (size_t i = 0; i < kTriggerIds.size(); ++i) {
    if (kTriggerIds[i] == identifier) return static_cast<ServerTrigger>(i);
  }
  return std::nullopt;
}

void ZyServerSettings::SetTrigger(ServerTrigger trigger, std::u16string text) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  // The trigger indexes the array directly, so it must be below kCount.
  m_triggers[Index(trigger)] = std::move(text);
}

std::u16string ZyServerSettings::Trigger(ServerTrigger trigger) const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  // Returns a copy taken under the lock, so the caller may use it after another thread sets a new
  // text.
  return m_triggers[Index(trigger)];
}

void ZyServerSettings::SetAuthMode(int mode) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  // Stored as given, with no range check.
  m_authMode = mode;
}

int ZyServerSettings::AuthMode() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_authMode;
}

void ZyServerSettings::SetMinimumLength(int length) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_minimumLength = length;
}

int ZyServerSettings::MinimumLength() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_minimumLength;
}

void ZyServerSettings::SetSessionTimeoutMs(uint32_t ms) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  // 0 stops RemoveSilentSessions from removing any session.
  m_sessionTimeoutMs = ms;
}

uint32_t ZyServerSettings::SessionTimeoutMs() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_sessionTimeoutMs;
}

void ZyServerSettings::SetBroadcastIdentifier(std::u16string text) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_broadcastIdentifier = std::move(text);
}

void ZyServerSettings::SetBroadcastSeparator(std::u16string text) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_broadcastSeparator = std::move(text);
}

void ZyServerSettings::SetBroadcastVisualId(std::u16string text) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_broadcastVisualId = std::move(text);
}

void ZyServerSettings::SetOdbcParams(const DatabaseTexts& texts, std::u16string_view kind) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  // The kind and texts are stored whatever the kind is. Only "MSSQL" (GetDate()) and "MYSQL"
  // (CURRENT_TIMESTAMP) replace the two formats. The login format takes uid, ip and user name in
  // that order; the attribute format takes column, value and uid.
  m_databaseKind.assign(kind);
  m_databaseTexts = texts;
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

DatabaseTexts ZyServerSettings::DatabaseConnectionTexts() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  // Returns a copy of all four texts.
  return m_databaseTexts;
}

std::u16string ZyServerSettings::LoginUpdateFormat() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  // Empty until SetOdbcParams is called with one of the two known kinds.
  return m_loginUpdateFormat;
}

std::u16string ZyServerSettings::AttributeUpdateFormat() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_attributeUpdateFormat;
}

}  // namespace zy
