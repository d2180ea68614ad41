// Login requests by authentication mode. 0: everyone shares the session of
// the empty user name. 1: unknown names are registered, a known name needs
// its password. 2: only names the database knows. The database calls are
// made as a database-backed server makes them; without a back end they all
// fail, and the server's account memory answers for mode 1 instead.
#include "net/ipv4_address.hpp"
#include "net/wire_bytes.hpp"
#include "net/wire_format.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/server.hpp"
#include "server/server_script_context.hpp"

namespace zy {
namespace {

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

std::u16string UserQuery(std::u16string_view user) {
  return u"SELECT * FROM tblAuthentication WHERE username = '" + std::u16string(user) + u"'";
}

std::u16string UserAndPasswordQuery(std::u16string_view user, std::u16string_view password) {
  return UserQuery(user) + u" AND password = '" + std::u16string(password) + u"'";
}

}  // namespace

std::optional<uint32_t> ZyServer::Login(ZyServerScriptContext& context,
                                        std::span<const uint8_t> message,
                                        const sockaddr_in& from) {
  const int mode = AuthMode();
  std::optional<uint32_t> uid;
  if (mode == 0) {
    uid = CreateSession(u"", from, false);
  } else if (mode == 1 || mode == 2) {
    const std::u16string user = LoginField(message, kUserOffset);
    const std::u16string password = LoginField(message, kPasswordOffset);
    const int minimum = MinimumLength();
    if (static_cast<int>(user.size()) < minimum) {
      SendScriptTo(from, Trigger(ServerTrigger::kUserLength));
      return std::nullopt;
    }
    if (static_cast<int>(password.size()) < minimum) {
      SendScriptTo(from, Trigger(ServerTrigger::kPassLength));
      return std::nullopt;
    }
    ZyServerDatabase& db = context.Database();
    uid = mode == 1 ? LoginRegistering(db, user, password, from)
                    : LoginKnownOnly(db, user, password, from);
  }
  if (uid) AfterLogin(context, *uid);
  return uid;
}

std::optional<uint32_t> ZyServer::LoginRegistering(ZyServerDatabase& db, std::u16string_view user,
                                                   std::u16string_view password,
                                                   const sockaddr_in& from) {
  const bool known = db.QueryHasRows(UserQuery(user)) || m_accounts.Knows(user);
  if (known) {
    const bool matches = db.QueryHasRows(UserAndPasswordQuery(user, password)) ||
                         m_accounts.Verify(user, password) == ZyAccountMemory::Check::kMatch;
    if (!matches) {
      SendScriptTo(from, Trigger(ServerTrigger::kUserNameInUse));
      return std::nullopt;
    }
    return LoginSession(db, user, from);
  }
  switch (m_accounts.Register(user, password)) {
    case ZyAccountMemory::Check::kMatch: break;
    case ZyAccountMemory::Check::kMismatch:  // registered by another login meanwhile
      SendScriptTo(from, Trigger(ServerTrigger::kUserNameInUse));
      return std::nullopt;
    default: return std::nullopt;  // logged
  }
  const uint32_t uid = CreateSession(user, from, false);
  const std::u16string insert =
      Fill(u"INSERT INTO tblAuthentication(username,password,uid,ip) VALUES('%s','%s','%u','%s')",
           {std::u16string(user), std::u16string(password), FormatUnsigned(uid), DottedAddress(from)});
  if (!db.ExecSqlQuery(insert)) LogLine(u"AUTH_OPEN_DB failed to add new account");
  return uid;
}

std::optional<uint32_t> ZyServer::LoginKnownOnly(ZyServerDatabase& db, std::u16string_view user,
                                                 std::u16string_view password,
                                                 const sockaddr_in& from) {
  if (!db.QueryHasRows(UserAndPasswordQuery(user, password))) {
    SendScriptTo(from, Trigger(ServerTrigger::kUserAndPass));
    return std::nullopt;
  }
  return LoginSession(db, user, from);
}

uint32_t ZyServer::LoginSession(ZyServerDatabase& db, std::u16string_view user,
                                const sockaddr_in& from) {
  const uint32_t uid = CreateSession(user, from, false);
  const std::u16string update = Fill(
      LoginUpdateFormat(), {FormatUnsigned(uid), DottedAddress(from), std::u16string(user)});
  if (!db.ExecSqlQuery(update)) LogLine(u"AUTH_OPEN_DB failed to update uid, ip of account");
  return uid;
}

void ZyServer::AfterLogin(ZyServerScriptContext& context, uint32_t uid) {
  if (LockedSession session = FindSession(uid); session && !session->local) {
    session->guarenteedOutBox.Queue(BuildLoginReply(uid, 0, m_commRate, PackageSize()), true);
  }
  const std::u16string client_side = Trigger(ServerTrigger::kAuthClientSide);
  if (!client_side.empty()) SendScriptToSession(uid, client_side, true);
  const std::u16string server_side = Trigger(ServerTrigger::kAuthServerSide);
  if (!server_side.empty()) context.ProcessScript(uid, server_side, true);
}

}  // namespace zy
