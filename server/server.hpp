// ZyServer: the server this program can host. It answers every datagram a
// client sends with one datagram carrying everything queued for that
// client (or a keep-alive), logs users in under one of three authentication
// modes, keeps a session per user name in the session table, and runs the
// scripts clients send with the server command set, on a script context
// per receive thread. Password hashes run on a small pool of login workers,
// never on a receive thread. The work is done by its parts; ZyServer owns
// them, wires them together and is what commands, scripts and tests talk to.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/udp_connection.hpp"
#include "script/interpreter/macro_table.hpp"
#include "server/account_memory.hpp"
#include "server/attribute_definitions.hpp"
#include "server/collection_definitions.hpp"
#include "server/database_interface.hpp"
#include "server/db_mem_sync.hpp"
#include "server/locked_session.hpp"
#include "server/login_attempt_limit.hpp"
#include "server/login_pool.hpp"
#include "server/server_login.hpp"
#include "server/server_reader.hpp"
#include "server/server_script_contexts.hpp"
#include "server/server_sessions.hpp"
#include "server/server_settings.hpp"
#include "server/timed_events.hpp"

namespace zy {

class ZyServerScriptContext;

struct ServerOpenSettings {
  std::u16string localIp;
  uint16_t port = 0;
  uint16_t remotePort = 0;
  int receiveThreads = 1;
  int packageSize = ZyUDPConnection::kDefaultPackageSize;
};

class ZyServer {
 public:
  static constexpr int32_t kDefaultMaxStatements = 10;
  using LockedSession = ZyLockedSession;

  ZyServer(std::u16string name, int32_t rate_ms, Clock& clock = ProcessClock());
  virtual ~ZyServer();
  ZyServer(const ZyServer&) = delete;
  ZyServer& operator=(const ZyServer&) = delete;

  // Binds; logs "Server started:" or "Error:Server cannot start:".
  bool OpenServer(const ServerOpenSettings& settings);
  // Builds the session table, starts the login workers and then the receive
  // threads; every thread's context starts with a copy of `macros`.
  bool StartServer(const MacroTable& macros);
  // Takes effect at StartServer.
  void SetLoginPool(const LoginPoolSettings& settings) { m_loginPoolSettings = settings; }
  // Takes effect at once and forgets the addresses counted so far.
  void SetLoginLimit(const LoginLimitSettings& settings) { m_loginLimit.Set(settings); }
  // Logins waiting for a login worker.
  size_t WaitingLogins() const { return m_loginPool.Waiting(); }
  bool Started() const { return m_sessions.Built(); }

  // Settings: written by the main thread, read by receive threads.
  void SetTrigger(ServerTrigger trigger, std::u16string text) {
    m_settings.SetTrigger(trigger, std::move(text));
  }
  std::u16string Trigger(ServerTrigger trigger) const { return m_settings.Trigger(trigger); }
  void SetAuthMode(int mode) { m_settings.SetAuthMode(mode); }
  int AuthMode() const { return m_settings.AuthMode(); }
  void SetMinimumLength(int length) { m_settings.SetMinimumLength(length); }
  int MinimumLength() const { return m_settings.MinimumLength(); }
  // 0 keeps silent sessions for ever.
  void SetSessionTimeoutMs(uint32_t ms) { m_settings.SetSessionTimeoutMs(ms); }
  uint32_t SessionTimeoutMs() const { return m_settings.SessionTimeoutMs(); }
  void SetBroadcastIdentifier(std::u16string text) {
    m_settings.SetBroadcastIdentifier(std::move(text));
  }
  void SetBroadcastSeparator(std::u16string text) {
    m_settings.SetBroadcastSeparator(std::move(text));
  }
  void SetBroadcastVisualId(std::u16string text) {
    m_settings.SetBroadcastVisualId(std::move(text));
  }
  // Also hands the texts to the server's own database interface.
  void SetOdbcParams(const DatabaseTexts& texts, std::u16string_view kind);
  std::u16string LoginUpdateFormat() const { return m_settings.LoginUpdateFormat(); }
  std::u16string AttributeUpdateFormat() const { return m_settings.AttributeUpdateFormat(); }
  int32_t CommRate() const { return m_commRate; }
  int32_t MaxStatements() const { return m_maxStatements; }
  ZyAttributeDefinitions& Definitions() { return m_definitions; }
  ZyCollectionDefinitions& Collections() { return m_collections; }
  // The synchronised tables (m_dbMemSync) by name.
  ZyDbSyncTables& DbSync() { return m_dbMemSync; }
  DatabaseTexts DatabaseConnectionTexts() const { return m_settings.DatabaseConnectionTexts(); }
  ZyAccountMemory& Accounts() { return m_login.Accounts(); }
  // The server's own database interface (main thread).
  ZyServerDatabase& Database() { return m_database; }

  // Sessions.
  // Holds the uid's lock for as long as the result lives.
  LockedSession FindSession(uint32_t uid) { return m_sessions.FindSession(uid); }
  uint32_t CreateSession(std::u16string_view user, const sockaddr_in& address, bool local) {
    return m_sessions.CreateSession(user, address, local);
  }
  std::shared_ptr<ZySession> DetachSessionByUserName(std::u16string_view user) {
    return m_sessions.DetachSessionByUserName(user);
  }
  bool SendScriptToSession(uint32_t uid, std::u16string_view text, bool reliable) {
    return m_sessions.SendScriptToSession(uid, text, reliable);
  }
  bool QueueForSession(uint32_t uid, std::span<const uint8_t> bytes) {
    return m_sessions.QueueForSession(uid, bytes);
  }
  void FlushSession(uint32_t uid) { m_sessions.FlushSession(uid); }
  std::optional<uint32_t> UidByUserName(std::u16string_view user) const {
    return m_sessions.UidByUserName(user);
  }
  std::optional<uint32_t> UidByPublicUid(uint32_t public_uid) const {
    return m_sessions.UidByPublicUid(public_uid);
  }
  std::optional<std::u16string> UserNameOf(uint32_t uid) { return m_sessions.UserNameOf(uid); }
  std::optional<std::vector<uint32_t>> ChannelUids(std::u16string_view channel,
                                                   std::u16string_view value) const {
    return m_sessions.ChannelUids(channel, value);
  }
  uint32_t RenewPublicUid(uint32_t uid) { return m_sessions.RenewPublicUid(uid); }
  void RefileAttribute(uint32_t uid, std::u16string_view name) {
    m_sessions.RefileAttribute(uid, name);
  }
  // "public UID:%u \n UID:%u \n" and the attributes; nullopt without a session.
  std::optional<std::u16string> DumpSessionOf(std::u16string_view user) {
    return m_sessions.DumpSessionOf(user);
  }
  size_t SessionCount() const { return m_sessions.SessionCount(); }
  // The session table's channels; empty before StartServer.
  std::vector<std::u16string> ChannelNames() const { return m_sessions.ChannelNames(); }
  void RemoveSilentSessions() { m_sessions.RemoveSilentSessions(); }

  // The UID pool; both only log before StartServer.
  bool UidLock(uint32_t uid) { return m_sessions.UidLock(uid); }
  void UidUnlock(uint32_t uid) { m_sessions.UidUnlock(uid); }

  // Scripts.
  void RunServerSideScript(std::u16string_view text);
  ZyServerScriptContext& OwnContext() { return m_contexts.Own(); }
  ZyTimedEventRegistry& TimedEvents() { return m_timedEvents; }

  // Datagrams: the whole parse of one datagram on the caller's thread and
  // `context`, logins included, without the login pool or the attempt
  // limit (the receive threads go through the reader themselves).
  void ReadDatagram(ZyServerScriptContext& context, std::span<const uint8_t> datagram,
                    const sockaddr_in& from) {
    m_reader.ReadDatagram(context, datagram, from);
  }

  // The transport.
  const std::u16string& Name() const { return m_endpoint.Name(); }
  int PackageSize() const { return m_endpoint.PackageSize(); }
  uint16_t BoundPort() const { return m_endpoint.BoundPort(); }

 private:
  void GenerateDefaultODBCTables();

  const int32_t m_commRate;
  const int32_t m_maxStatements = kDefaultMaxStatements;
  ZyServerSettings m_settings;
  ZyAttributeDefinitions m_definitions;
  ZyCollectionDefinitions m_collections;
  ZyDbSyncTables m_dbMemSync;
  ZyServerDatabase m_database;
  // The parts reach each other through references handed over here; the
  // endpoint they send through is made last and goes first, so no receive
  // thread runs while a part is being made or destroyed. The login workers
  // are stopped before it (they send through it too).
  ZyServerSessions m_sessions;
  ZyServerLogin m_login;
  ZyServerScriptContexts m_contexts;
  // Stopped first when the server goes: its scripts use everything else.
  ZyTimedEventRegistry m_timedEvents;
  LoginPoolSettings m_loginPoolSettings;
  LoginAttemptLimit m_loginLimit;
  ZyServerReader m_reader;
  ZyLoginPool m_loginPool;
  ZyUDPConnection m_endpoint;
};

}  // namespace zy
