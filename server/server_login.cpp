// Login requests by authentication mode. 0: everyone shares the session of
// the empty user name. 1: unknown names are registered, a known name needs
// its password. 2: only names the database knows. The database calls are
// made as a database-backed server makes them; without a back end they all
// fail, and the server's account memory answers for mode 1 instead.
#include "server/server_login.hpp"

#include <algorithm>

#include "net/ipv4_address.hpp"
#include "net/udp_connection.hpp"
#include "net/wire_bytes.hpp"
#include "net/wire_format.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/direct_send.hpp"
#include "server/server_script_context.hpp"
#include "server/server_sessions.hpp"
#include "server/server_settings.hpp"

namespace zy {
namespace {

// Byte offsets into a login message. Each field is 24 units of 2 bytes, so the user name spans
// bytes 8..55 and the password spans 56..103.
constexpr size_t kUserOffset = 8;
constexpr size_t kPasswordOffset = 56;

// The non-zero units of a 24-unit field.
std::u16string LoginField(std::span<const uint8_t> message, size_t offset) {
  std::u16string text;
  for (size_t i = 0; i < kLoginFieldUnits; ++i) {
    const char16_t unit = wire::GetU16(message.data() + offset + 2 * i);
    if (unit != 0) text += unit;
  }
  return text;
}

// printf-style "%s" and "%u" filled in order from texts.
std::u16string Fill(std::u16string_view format, std::initializer_list<std::u16string> values) {
  std::u16string out;
  auto next = values.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const bool placeholder = format[i] == u'%' && i + 1 < format.size() &&
                             (format[i + 1] == u's' || format[i + 1] == u'u');
    if (placeholder && next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// Only the presence of rows matters; callers use it through QueryHasRows.
std::u16string UserQuery(std::u16string_view user) {
  return u"SELECT * FROM tblAuthentication WHERE username = '" + std::u16string(user) + u"'";
}

std::u16string UserAndPasswordQuery(std::u16string_view user, std::u16string_view password) {
  return UserQuery(user) + u" AND password = '" + std::u16string(password) + u"'";
}

}  // namespace

ZyServerLogin::ZyServerLogin(const ZyServerSettings& settings, ZyServerSessions& sessions,
                             ZyUDPConnection& endpoint, int32_t comm_rate)
    : m_settings(settings), m_sessions(sessions), m_endpoint(endpoint), m_commRate(comm_rate) {}

std::optional<uint32_t> ZyServerLogin::Login(ZyServerScriptContext& context,
                                             std::span<const uint8_t> message,
                                             const sockaddr_in& from) {
  // The mode is read once per login. A value other than 0, 1 or 2 leaves uid empty, so the login
  // fails with no reply and no AfterLogin.
  const int mode = m_settings.AuthMode();
  std::optional<uint32_t> uid;
  if (mode == 0) {
    // Mode 0 reads neither field: every sender gets a session under the empty user name.
    uid = m_sessions.CreateSession(u"", from, false);
  } else if (mode == 1 || mode == 2) {
    const std::u16string user = LoginField(message, kUserOffset);
    const std::u16string password = LoginField(message, kPasswordOffset);
    const int minimum = m_settings.MinimumLength();
    // Both lengths are checked before any database call, and each failure sends its own trigger
    // script to the sender. A minimum of 0 lets every login through.
    if (static_cast<int>(user.size()) < minimum) {
      SendScriptTo(m_endpoint, from, m_settings.Trigger(ServerTrigger::kUserLength));
      return std::nullopt;
    }
    if (static_cast<int>(password.size()) < minimum) {
      SendScriptTo(m_endpoint, from, m_settings.Trigger(ServerTrigger::kPassLength));
      return std::nullopt;
    }
    ZyServerDatabase& db = context.Database();
    uid = mode == 1 ? LoginRegistering(db, user, password, from)
                    : LoginKnownOnly(db, user, password, from);
  }
  // The reply and the authentication scripts follow only a successful login.
  if (uid) AfterLogin(context, *uid);
  return uid;
}

// True only in mode 1 with both fields long enough. That mirrors the checks in Login and marks
// exactly the logins that reach LoginRegistering and the account memory. Mode 0 and mode 2 logins
// never touch the account memory.
bool ZyServerLogin::NeedsHash(std::span<const uint8_t> message) const {
  if (m_settings.AuthMode() != 1) return false;
  const auto minimum = static_cast<size_t>(std::max(m_settings.MinimumLength(), 0));
  return LoginField(message, kUserOffset).size() >= minimum &&
         LoginField(message, kPasswordOffset).size() >= minimum;
}

// Units below space, and DEL, become '?', so the name can be put into a log line.
std::u16string ZyServerLogin::PrintableUserName(std::span<const uint8_t> message) {
  std::u16string user = LoginField(message, kUserOffset);
  for (char16_t& unit : user) {
    if (unit < u' ' || unit == 0x7f) unit = u'?';
  }
  return user;
}

std::optional<uint32_t> ZyServerLogin::LoginRegistering(ZyServerDatabase& db,
                                                        std::u16string_view user,
                                                        std::u16string_view password,
                                                        const sockaddr_in& from) {
  // A name counts as known if either the database or the account memory has it. Without a database
  // back end, only the account memory answers.
  const bool known = db.QueryHasRows(UserQuery(user)) || m_accounts.Knows(user);
  if (known) {
    const bool matches = db.QueryHasRows(UserAndPasswordQuery(user, password)) ||
                         m_accounts.Verify(user, password) == ZyAccountMemory::Check::kMatch;
    if (!matches) {
      SendScriptTo(m_endpoint, from, m_settings.Trigger(ServerTrigger::kUserNameInUse));
      return std::nullopt;
    }
    return LoginSession(db, user, from);
  }
  // Register settles a race for a new name: kMismatch means another login registered it first with
  // a different password.
  switch (m_accounts.Register(user, password)) {
    case ZyAccountMemory::Check::kMatch: break;
    case ZyAccountMemory::Check::kMismatch:  // registered by another login meanwhile
      SendScriptTo(m_endpoint, from, m_settings.Trigger(ServerTrigger::kUserNameInUse));
      return std::nullopt;
    // Any other result ends the login with no session and no trigger sent.
    default: return std::nullopt;  // logged
  }
  // The session is created before the insert so its uid can go into the row. A failed insert is
  // only logged, and the login still succeeds.
  const uint32_t uid = m_sessions.CreateSession(user, from, false);
  const std::u16string insert =
      Fill(u"INSERT INTO tblAuthentication(username,password,uid,ip) VALUES('%s','%s','%u','%s')",
           {std::u16string(user), std::u16string(password), FormatUnsigned(uid), DottedAddress(from)});
  if (!db.ExecSqlQuery(insert)) LogLine(u"AUTH_OPEN_DB failed to add new account");
  return uid;
}

std::optional<uint32_t> ZyServerLogin::LoginKnownOnly(ZyServerDatabase& db,
                                                      std::u16string_view user,
                                                      std::u16string_view password,
                                                      const sockaddr_in& from) {
  if (!db.QueryHasRows(UserAndPasswordQuery(user, password))) {
    SendScriptTo(m_endpoint, from, m_settings.Trigger(ServerTrigger::kUserAndPass));
    return std::nullopt;
  }
  return LoginSession(db, user, from);
}

uint32_t ZyServerLogin::LoginSession(ZyServerDatabase& db, std::u16string_view user,
                                     const sockaddr_in& from) {
  const uint32_t uid = m_sessions.CreateSession(user, from, false);
  // The update format's placeholders are filled in order: uid, dotted address, user name.
  const std::u16string update =
      Fill(m_settings.LoginUpdateFormat(),
           {FormatUnsigned(uid), DottedAddress(from), std::u16string(user)});
  if (!db.ExecSqlQuery(update)) LogLine(u"AUTH_OPEN_DB failed to update uid, ip of account");
  return uid;
}

void ZyServerLogin::AfterLogin(ZyServerScriptContext& context, uint32_t uid) {
  // The login reply is queued reliably, and only for non-local sessions. The session lock held by
  // `session` is released when this if statement ends, before the trigger scripts run.
  if (ZyLockedSession session = m_sessions.FindSession(uid); session && !session->local) {
    const int32_t package_size = m_endpoint.PackageSize();
    session->guarenteedOutBox.Queue(BuildLoginReply(uid, 0, m_commRate, package_size), true);
  }
  const std::u16string client_side = m_settings.Trigger(ServerTrigger::kAuthClientSide);
  // Empty triggers are skipped. The client-side script is queued reliably to the new session, and
  // the server-side script runs on this context.
  if (!client_side.empty()) m_sessions.SendScriptToSession(uid, client_side, true);
  const std::u16string server_side = m_settings.Trigger(ServerTrigger::kAuthServerSide);
  if (!server_side.empty()) context.ProcessScript(uid, server_side, true);
}

}  // namespace zy
