// ZyServer: the server this program can host. It answers every datagram a
// client sends with one datagram carrying everything queued for that
// client (or a keep-alive), logs users in under one of three authentication
// modes, keeps a session per user name in the session table, and runs the
// scripts clients send with the server command set, on a script context
// per receive thread.
#pragma once

#include <netinet/in.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "net/udp_connection.hpp"
#include "script/macro_table.hpp"
#include "server/account_memory.hpp"
#include "server/attribute_definitions.hpp"
#include "server/database_interface.hpp"
#include "server/session_table.hpp"

namespace zy {

class ZyServerScriptContext;

enum class ServerTrigger {
  kAuthClientSide,  // ONAUTH_CLIENTSIDE_SCRIPT
  kAuthServerSide,  // ONAUTH_SVRSIDE_SCRIPT
  kUserLength,      // ONAUTHFAIL_USERLENGTH
  kPassLength,      // ONAUTHFAIL_PASSLENGTH
  kUserNameInUse,   // ONAUTHFAIL_USERNAME_INUSE
  kUserAndPass,     // ONAUTHFAIL_USER_AND_PASS
  kInvalidUid,      // ONINVALID_UID
  kCount,
};
// The trigger of an identifier (exact case); nullopt for any other text.
std::optional<ServerTrigger> TriggerByIdentifier(std::u16string_view identifier);

struct ServerOpenSettings {
  std::u16string localIp;
  uint16_t port = 0;
  uint16_t remotePort = 0;
  int receiveThreads = 1;
  int packageSize = ZyUDPConnection::kDefaultPackageSize;
};

using DatabaseTexts = std::array<std::u16string, 4>;

class ZyServer : public ZyUDPConnection {
 public:
  static constexpr int kDefaultAuthMode = 1;
  static constexpr int kDefaultMinimumLength = 5;
  static constexpr int32_t kDefaultMaxStatements = 10;
  static constexpr uint32_t kDefaultSessionTimeoutMs = 300000;
  static constexpr uint32_t kSweepIntervalMs = 1000;

  ZyServer(std::u16string name, int32_t rate_ms, Clock& clock = ProcessClock());
  ~ZyServer() override;

  // Binds; logs "Server started:" or "Error:Server cannot start:".
  bool OpenServer(const ServerOpenSettings& settings);
  // Builds the session table and starts the receive threads; every receive
  // thread's context starts with a copy of `macros`.
  bool StartServer(const MacroTable& macros, ZyEngine* owner);
  bool Started() const { return m_table != nullptr; }

  // Settings: written by the main thread, read by receive threads.
  void SetTrigger(ServerTrigger trigger, std::u16string text);
  std::u16string Trigger(ServerTrigger trigger) const;
  void SetAuthMode(int mode);
  int AuthMode() const;
  void SetMinimumLength(int length);
  int MinimumLength() const;
  // 0 keeps silent sessions for ever.
  void SetSessionTimeoutMs(uint32_t ms);
  uint32_t SessionTimeoutMs() const;
  void SetBroadcastIdentifier(std::u16string text);
  void SetBroadcastSeparator(std::u16string text);
  void SetBroadcastVisualId(std::u16string text);
  void SetOdbcParams(const DatabaseTexts& texts, std::u16string_view kind);
  std::u16string LoginUpdateFormat() const;
  std::u16string AttributeUpdateFormat() const;
  int32_t CommRate() const { return m_commRate; }
  int32_t MaxStatements() const { return m_maxStatements; }
  ZyAttributeDefinitions& Definitions() { return m_definitions; }
  ZyAccountMemory& Accounts() { return m_accounts; }
  // The server's own database interface (main thread).
  ZyServerDatabase& Database() { return m_database; }

  // Sessions.
  class LockedSession;
  // Holds the uid's lock for as long as the result lives.
  LockedSession FindSession(uint32_t uid);
  uint32_t CreateSession(std::u16string_view user, const sockaddr_in& address, bool local);
  std::shared_ptr<ZySession> DetachSessionByUserName(std::u16string_view user);
  bool SendScriptToSession(uint32_t uid, std::u16string_view text, bool reliable);
  bool QueueForSession(uint32_t uid, std::span<const uint8_t> bytes);
  void FlushSession(uint32_t uid);
  std::optional<uint32_t> UidByUserName(std::u16string_view user) const;
  std::optional<uint32_t> UidByPublicUid(uint32_t public_uid) const;
  std::optional<std::u16string> UserNameOf(uint32_t uid);
  // "public UID:%u \n UID:%u \n" and the attributes; nullopt without a session.
  std::optional<std::u16string> DumpSessionOf(std::u16string_view user);
  size_t SessionCount() const;
  // The session table's channels; empty before StartServer.
  std::vector<std::u16string> ChannelNames() const;
  void RemoveSilentSessions();

  // The UID pool; both only log before StartServer.
  bool UidLock(uint32_t uid);
  void UidUnlock(uint32_t uid);

  // Scripts.
  void RunServerSideScript(std::u16string_view text);
  ZyServerScriptContext& OwnContext() { return *m_ownContext; }

  // Datagrams.
  void OnDatagram(MessageHandler& thread, std::span<const uint8_t> datagram,
                  const sockaddr_in& from) override;
  // The parse of one datagram; `context` is the receiving thread's.
  void ReadDatagram(ZyServerScriptContext& context, std::span<const uint8_t> datagram,
                    const sockaddr_in& from);
  // A script message straight to an address (nothing for an empty text).
  void SendScriptTo(const sockaddr_in& address, std::u16string_view text);
  void SendDirect(const sockaddr_in& address, std::span<const uint8_t> bytes);

 private:
  struct MessageResult;
  MessageResult ReadMessage(ZyServerScriptContext& context, std::span<const uint8_t> rest,
                            const sockaddr_in& from);
  // Login (server_login.cpp): the new session's uid, or nullopt.
  std::optional<uint32_t> Login(ZyServerScriptContext& context, std::span<const uint8_t> message,
                                const sockaddr_in& from);
  std::optional<uint32_t> LoginRegistering(ZyServerDatabase& db, std::u16string_view user,
                                           std::u16string_view password, const sockaddr_in& from);
  std::optional<uint32_t> LoginKnownOnly(ZyServerDatabase& db, std::u16string_view user,
                                         std::u16string_view password, const sockaddr_in& from);
  uint32_t LoginSession(ZyServerDatabase& db, std::u16string_view user, const sockaddr_in& from);
  void AfterLogin(ZyServerScriptContext& context, uint32_t uid);
  std::shared_ptr<ZySession> NewSession(std::u16string_view user, const sockaddr_in& address,
                                        bool local);
  void FileSession(const std::shared_ptr<ZySession>& session);
  ZyServerScriptContext& ThreadContext(const MessageHandler& thread);
  void SweepWhenDue();
  void GenerateDefaultODBCTables();
  void ReportLocks();

  Clock& m_clock;
  const int32_t m_commRate;
  const int32_t m_maxStatements = kDefaultMaxStatements;

  mutable std::mutex m_settingsLock;  // the settings below
  std::array<std::u16string, static_cast<size_t>(ServerTrigger::kCount)> m_triggers;
  int m_authMode = kDefaultAuthMode;
  int m_minimumLength = kDefaultMinimumLength;
  uint32_t m_sessionTimeoutMs = kDefaultSessionTimeoutMs;
  std::u16string m_broadcastIdentifier;
  std::u16string m_broadcastSeparator = u">";
  std::u16string m_broadcastVisualId = u"SVR_TEXT_TARGET";
  std::u16string m_databaseKind = u"MYSQL";
  DatabaseTexts m_databaseTexts;
  std::u16string m_loginUpdateFormat;
  std::u16string m_attributeUpdateFormat;

  ZyAttributeDefinitions m_definitions;
  ZyAccountMemory m_accounts;
  ZyServerDatabase m_database;
  std::unique_ptr<ZySessionTable> m_table;
  // Logins of one name one after the other: two at once would both find
  // no session and make two.
  std::mutex m_createLock;
  std::atomic<uint32_t> m_lastSweep;

  MacroTable m_macros;  // copied into each receive thread's context
  std::unique_ptr<ZyServerScriptContext> m_ownContext;
  std::mutex m_contextsLock;
  std::map<const MessageHandler*, std::unique_ptr<ZyServerScriptContext>> m_threadContexts;
};

class ZyServer::LockedSession {
 public:
  LockedSession() = default;
  LockedSession(std::unique_lock<std::recursive_mutex> lock, std::shared_ptr<ZySession> session)
      : m_lock(std::move(lock)), m_session(std::move(session)) {}
  explicit operator bool() const { return m_session != nullptr; }
  ZySession* operator->() const { return m_session.get(); }
  ZySession& operator*() const { return *m_session; }
  const std::shared_ptr<ZySession>& Shared() const { return m_session; }

 private:
  std::unique_lock<std::recursive_mutex> m_lock;
  std::shared_ptr<ZySession> m_session;
};

}  // namespace zy
