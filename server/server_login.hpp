// ZyServerLogin: the server's answer to a login request. Checks the user
// name and password under the authentication mode (against the database
// interface, and the account memory it owns for mode 1), makes the session,
// queues the login reply and runs the login triggers. Runs on receive
// threads and login workers, several at once; the account memory has its
// own lock.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "server/account_memory.hpp"

namespace zy {

class ZyServerDatabase;
class ZyServerScriptContext;
class ZyServerSessions;
class ZyServerSettings;
class ZyUDPConnection;

class ZyServerLogin {
 public:
  ZyServerLogin(const ZyServerSettings& settings, ZyServerSessions& sessions,
                ZyUDPConnection& endpoint, int32_t comm_rate);
  virtual ~ZyServerLogin() = default;

  // `message` is a whole login request; `context` is the receiving thread's.
  // The new session's uid, or nullopt when the login is refused or ignored.
  std::optional<uint32_t> Login(ZyServerScriptContext& context, std::span<const uint8_t> message,
                                const sockaddr_in& from);
  // True when the login would check or store a password hash (mode 1, both
  // fields long enough): the slow kind, kept off the receive threads.
  bool NeedsHash(std::span<const uint8_t> message) const;
  // The user name of a whole login request, control units shown as '?' so
  // a name cannot break a log line.
  static std::u16string PrintableUserName(std::span<const uint8_t> message);
  ZyAccountMemory& Accounts() { return m_accounts; }

 private:
  std::optional<uint32_t> LoginRegistering(ZyServerDatabase& db, std::u16string_view user,
                                           std::u16string_view password, const sockaddr_in& from);
  std::optional<uint32_t> LoginKnownOnly(ZyServerDatabase& db, std::u16string_view user,
                                         std::u16string_view password, const sockaddr_in& from);
  uint32_t LoginSession(ZyServerDatabase& db, std::u16string_view user, const sockaddr_in& from);
  void AfterLogin(ZyServerScriptContext& context, uint32_t uid);

  const ZyServerSettings& m_settings;
  ZyServerSessions& m_sessions;
  ZyUDPConnection& m_endpoint;
  const int32_t m_commRate;
  ZyAccountMemory m_accounts;
};

}  // namespace zy
