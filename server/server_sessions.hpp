// ZyServerSessions: a server's sessions. Owns the session table (built when
// the server starts) with its UID pool; creates, finds, detaches and
// removes sessions; queues for them and sends their replies through the
// server's endpoint. Lock order: a uid lock first, then bucket, list and
// attribute locks; logins are made one at a time under the create lock.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "server/locked_session.hpp"
#include "server/session_table.hpp"

namespace zy {

class ZyAttributeDefinitions;
class ZyServerSettings;
class ZyUDPConnection;

class ZyServerSessions {
 public:
  static constexpr uint32_t kSweepIntervalMs = 1000;

  // Keeps references: the server owns all of them, and the endpoint is used
  // only once datagrams flow.
  ZyServerSessions(const ZyServerSettings& settings, const ZyAttributeDefinitions& definitions,
                   ZyUDPConnection& endpoint, Clock& clock);
  virtual ~ZyServerSessions();

  // Builds the table with a channel per indexed definition; false (and
  // nothing changes) when it was built before.
  bool Build();
  bool Built() const { return m_table != nullptr; }

  // Holds the uid's lock for as long as the result lives.
  ZyLockedSession FindSession(uint32_t uid);
  uint32_t CreateSession(std::u16string_view user, const sockaddr_in& address, bool local);
  std::shared_ptr<ZySession> DetachSessionByUserName(std::u16string_view user);
  bool SendScriptToSession(uint32_t uid, std::u16string_view text, bool reliable);
  bool QueueForSession(uint32_t uid, std::span<const uint8_t> bytes);
  // Sends everything queued for the session, or a keep-alive.
  void FlushSession(uint32_t uid);
  std::optional<uint32_t> UidByUserName(std::u16string_view user) const;
  std::optional<uint32_t> UidByPublicUid(uint32_t public_uid) const;
  std::optional<std::u16string> UserNameOf(uint32_t uid);
  // Copies of the uids filed in the channel named `channel` under exactly
  // `value`; nullopt when there is no such channel.
  std::optional<std::vector<uint32_t>> ChannelUids(std::u16string_view channel,
                                                   std::u16string_view value) const;
  // Gives the session a fresh public uid drawn from the operating system's
  // random source, files it under the new one and unfiles the old one.
  // 0 when there is no session.
  uint32_t RenewPublicUid(uint32_t uid);
  // After a top-level attribute of the session changed: when a channel is
  // named after it, the session is filed there under the new value only.
  void RefileAttribute(uint32_t uid, std::u16string_view name);
  // "public UID:%u \n UID:%u \n" and the attributes; nullopt without a session.
  std::optional<std::u16string> DumpSessionOf(std::u16string_view user);
  size_t SessionCount() const;
  // Empty before Build.
  std::vector<std::u16string> ChannelNames() const;
  void RemoveSilentSessions();
  // RemoveSilentSessions at most once a sweep interval, by one thread.
  void SweepWhenDue();

  // The UID pool; both only log before Build.
  bool UidLock(uint32_t uid);
  void UidUnlock(uint32_t uid);

  // The report of locks that stay busy, written at the server's end.
  void ReportLocks();

 private:
  std::shared_ptr<ZySession> NewSession(std::u16string_view user, const sockaddr_in& address,
                                        bool local);
  void FileSession(const std::shared_ptr<ZySession>& session);

  const ZyServerSettings& m_settings;
  const ZyAttributeDefinitions& m_definitions;
  ZyUDPConnection& m_endpoint;
  Clock& m_clock;
  std::unique_ptr<ZySessionTable> m_table;
  // Logins of one name one after the other: two at once would both find
  // no session and make two.
  std::mutex m_createLock;
  std::atomic<uint32_t> m_lastSweep;
};

}  // namespace zy
