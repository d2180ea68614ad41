// Sessions: the UID pool, creating, detaching and finding sessions, queueing
// for them and flushing their replies, and removing silent ones.
#include "server/server_sessions.hpp"

#include <algorithm>

#include "net/ipv4_address.hpp"
#include "net/send_package.hpp"
#include "net/udp_connection.hpp"
#include "net/wire_format.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/attribute_definitions.hpp"
#include "server/direct_send.hpp"
#include "server/lock_report.hpp"
#include "server/server_settings.hpp"
#include "server/uid_source.hpp"

namespace zy {

ZyServerSessions::ZyServerSessions(const ZyServerSettings& settings,
                                   const ZyAttributeDefinitions& definitions,
                                   ZyUDPConnection& endpoint, Clock& clock)
    : m_settings(settings),
      m_definitions(definitions),
      m_endpoint(endpoint),
      m_clock(clock),
      m_lastSweep(clock.NowMs()) {}

ZyServerSessions::~ZyServerSessions() = default;

bool ZyServerSessions::Build() {
  // A second call leaves the existing table and its sessions as they are.
  if (m_table) return false;
  m_table = std::make_unique<ZySessionTable>(m_definitions.IndexedNames());
  return true;
}

bool ZyServerSessions::UidLock(uint32_t uid) {
  if (!m_table) {
    LogLine(u"UidLock() is being used without initialization FIX ASAP");
    return false;
  }
  // The uid's recursive mutex stays locked after this returns; the caller must release it with
  // UidUnlock or adopt it, as FindSession does.
  m_table->UidMutex(uid).lock();
  return true;
}

void ZyServerSessions::UidUnlock(uint32_t uid) {
  if (!m_table) {
    LogLine(u"UidUnlock() is being used without initialization FIX ASAP");
    return;
  }
  m_table->UidMutex(uid).unlock();
}

ZyLockedSession ZyServerSessions::FindSession(uint32_t uid) {
  if (!UidLock(uid)) {
    UidUnlock(uid);
    return {};
  }
  // The lock UidLock took is adopted here, so it is released when no session is found and
  // otherwise moves into the result, which holds it until destroyed.
  std::unique_lock<std::recursive_mutex> lock(m_table->UidMutex(uid), std::adopt_lock);
  std::shared_ptr<ZySession> session = m_table->FindByUid(uid);
  if (!session) return {};
  return ZyLockedSession(std::move(lock), std::move(session));
}

// A later login of the same name takes the session over: it keeps its
// public uid and attributes and gets a new uid and address.
uint32_t ZyServerSessions::CreateSession(std::u16string_view user, const sockaddr_in& address,
                                         bool local) {
  // Returns 0 before Build. Under the create lock, a session already filed under this name is
  // detached and reused with emptied outboxes, a cleared recent-message list and the new address;
  // otherwise a new one is made.
  if (!m_table) return 0;
  std::lock_guard<std::mutex> create(m_createLock);
  std::shared_ptr<ZySession> session = DetachSessionByUserName(user);
  if (session) {
    session->guarenteedOutBox.Empty();
    session->nonGuarenteedOutBox.Empty();
    session->recentGuarenteedMsgs.Clear();
    session->address = address;
  } else {
    session = NewSession(user, address, local);
  }
  // DrawUid is given a check that reports uids already in the table; the session is filed under
  // the new uid only after that uid's lock is taken.
  const uint32_t uid = DrawUid([this](uint32_t u) { return m_table->HasUid(u); });
  std::lock_guard<std::recursive_mutex> lock(m_table->UidMutex(uid));
  session->uid = uid;
  // Resets the silence clock, so a takeover is not swept for the old session's silence.
  session->lastHeard = m_clock.NowMs();
  FileSession(session);
  return uid;
}

std::shared_ptr<ZySession> ZyServerSessions::NewSession(std::u16string_view user,
                                                        const sockaddr_in& address, bool local) {
  const auto package_size = static_cast<size_t>(m_endpoint.PackageSize());
  auto session = std::make_shared<ZySession>(m_clock, package_size);
  session->address = address;
  session->ipText = DottedAddress(address);
  session->userName.assign(user);
  session->created = m_clock.NowMs();
  session->local = local;
  // Local sessions are never database backed.
  session->databaseBacked = !local;
  session->m_attributes.Set(u"Username", user);
  for (const AttributeDefinition& definition : m_definitions.TopLevel()) {
    // Top-level definitions of type "Database" start with the value "Database"; all others start
    // empty.
    session->m_attributes.Set(definition.name,
                              definition.type == u"Database" ? u"Database" : u"");
  }
  // The public uid is checked against the public uid channel, not the uid pool, and is also kept
  // as the text attribute publicUID.
  session->publicUid = DrawUid([this](uint32_t u) {
    return m_table->Has(ZySessionTable::kPublicUid, FormatUnsigned(u));
  });
  session->m_attributes.Set(u"publicUID", FormatUnsigned(session->publicUid));
  return session;
}

// Under the session's uid lock. The user name is filed even when empty:
// in authentication mode 0 every login takes over the session of "".
void ZyServerSessions::FileSession(const std::shared_ptr<ZySession>& session) {
  // Channels 0 to 3 are uid, ip, user name and public uid; an empty ip text is not filed.
  m_table->File(ZySessionTable::kUid, FormatUnsigned(session->uid), session);
  if (!session->ipText.empty()) m_table->File(ZySessionTable::kIp, session->ipText, session);
  m_table->File(ZySessionTable::kUsername, session->userName, session);
  m_table->File(ZySessionTable::kPublicUid, FormatUnsigned(session->publicUid), session);
  const auto& names = m_table->ChannelNames();
  // Every channel from index 4 on is named after an attribute, and the session is filed there only
  // when that attribute has a non-empty value.
  for (size_t channel = 4; channel < names.size(); ++channel) {
    const std::optional<std::u16string> value = session->m_attributes.Get(names[channel]);
    if (value && !value->empty()) m_table->File(static_cast<int>(channel), *value, session);
  }
}

std::shared_ptr<ZySession> ZyServerSessions::DetachSessionByUserName(std::u16string_view user) {
  if (!m_table) return nullptr;
  for (uint32_t uid : m_table->UidsFor(ZySessionTable::kUsername, user)) {
    // Each uid filed under the name is looked up under its own lock, and the name is checked again
    // because the filing may be stale. The first match is unfiled from every channel; the returned
    // shared pointer keeps it alive after the lock is released.
    ZyLockedSession session = FindSession(uid);
    if (!session || session->userName != user) continue;  // gone meanwhile
    m_table->Unfile(*session);
    return session.Shared();
  }
  return nullptr;
}

bool ZyServerSessions::SendScriptToSession(uint32_t uid, std::u16string_view text, bool reliable) {
  // The message is built before any lock is taken; an empty result means the text was too long to
  // send.
  std::vector<uint8_t> message = BuildServerScript(text);
  if (message.empty()) {
    LogLineNumber(u"SendScriptToSession script too long, not sent, characters:",
                  static_cast<long long>(text.size()));
    return false;
  }
  ZyLockedSession session = FindSession(uid);
  if (!session || session->local) return false;
  // Reliable scripts go to the guarenteed box, all others to the non-guarenteed one; local
  // sessions get neither.
  ZyMessageList& list = reliable ? session->guarenteedOutBox : session->nonGuarenteedOutBox;
  if (!list.Queue(std::move(message), reliable)) {
    LogLinePair(u"SendScriptToSession outbox full, script dropped for user", session->userName);
    return false;
  }
  return true;
}

bool ZyServerSessions::QueueForSession(uint32_t uid, std::span<const uint8_t> bytes) {
  if (bytes.empty()) return false;
  ZyLockedSession session = FindSession(uid);
  if (!session || session->local) return false;
  // The bytes are copied into the non-guarenteed box; empty input is rejected before any lookup.
  return session->nonGuarenteedOutBox.Queue({bytes.begin(), bytes.end()}, false);
}

void ZyServerSessions::FlushSession(uint32_t uid) {
  ZyLockedSession session = FindSession(uid);
  if (!session || session->local) return;
  // When SendPackage returns false, a keep-alive for the uid is sent directly in its place.
  if (!SendPackage(m_endpoint, session->address, session->guarenteedOutBox,
                   session->nonGuarenteedOutBox, session->sendBuffer, std::nullopt)) {
    SendDirect(m_endpoint, session->address, BuildKeepAlive(uid));
  }
}

std::optional<uint32_t> ZyServerSessions::UidByUserName(std::u16string_view user) const {
  if (!m_table) return std::nullopt;
  // Read without a uid lock, so the uid may belong to a session that is gone; callers such as
  // DumpSessionOf look it up again.
  const auto uids = m_table->UidsFor(ZySessionTable::kUsername, user);
  if (uids.empty()) return std::nullopt;
  return uids.front();
}

std::optional<uint32_t> ZyServerSessions::UidByPublicUid(uint32_t public_uid) const {
  if (!m_table) return std::nullopt;
  const auto uids = m_table->UidsFor(ZySessionTable::kPublicUid, FormatUnsigned(public_uid));
  if (uids.empty()) return std::nullopt;
  return uids.front();
}

std::optional<std::u16string> ZyServerSessions::UserNameOf(uint32_t uid) {
  // Uid 0 is never looked up; it is what CreateSession returns when it fails.
  if (uid == 0 || !m_table) return std::nullopt;
  ZyLockedSession session = FindSession(uid);
  if (!session) return std::nullopt;
  return session->userName;
}

std::optional<std::vector<uint32_t>> ZyServerSessions::ChannelUids(
    std::u16string_view channel, std::u16string_view value) const {
  if (!m_table) return std::nullopt;
  const int index = m_table->ChannelIndex(channel);
  // An unknown channel gives nullopt, while a known channel with nothing under the value gives an
  // empty vector.
  if (index < 0) return std::nullopt;
  return m_table->UidsFor(index, value);
}

uint32_t ZyServerSessions::RenewPublicUid(uint32_t uid) {
  if (!m_table) return 0;
  const uint32_t fresh = DrawUid([this](uint32_t u) {
    return m_table->Has(ZySessionTable::kPublicUid, FormatUnsigned(u));
  });
  ZyLockedSession session = FindSession(uid);
  if (!session) return 0;
  // Only the old public uid filing is removed; every other channel keeps the session as filed.
  m_table->UnfileOne(*session, ZySessionTable::kPublicUid, FormatUnsigned(session->publicUid));
  session->publicUid = fresh;
  const std::u16string text = FormatUnsigned(fresh);
  // A failed attribute update is logged, and the session is still filed under the new public uid.
  if (session->m_attributes.SetValue({.name = u"publicUID"}, text) >= kAttributeNoParent) {
    LogLineNumber(u"Error:GenerateNewPublicUID Server cSession->m_attributes.UpdateAttribute():",
                  kAttributeNoName);
  }
  m_table->File(ZySessionTable::kPublicUid, text, session.Shared());
  return fresh;
}

void ZyServerSessions::RefileAttribute(uint32_t uid, std::u16string_view name) {
  if (!m_table) return;
  const int channel = m_table->ChannelIndex(name);
  // An unknown name gives a negative index and also returns here.
  if (channel < 4) return;  // uid, ip, user name and public uid are not attributes
  ZyLockedSession session = FindSession(uid);
  if (!session) return;
  // The old texts are copied out first so the loop never walks session->filings while UnfileOne
  // acts on that same session.
  std::vector<std::u16string> old;
  for (const auto& [filed_channel, text] : session->filings) {
    if (filed_channel == channel) old.push_back(text);
  }
  for (const std::u16string& text : old) m_table->UnfileOne(*session, channel, text);
  const std::optional<std::u16string> value = session->m_attributes.Get(name);
  if (value && !value->empty()) m_table->File(channel, *value, session.Shared());
}

std::optional<std::u16string> ZyServerSessions::DumpSessionOf(std::u16string_view user) {
  const std::optional<uint32_t> uid = UidByUserName(user);
  if (!uid) return std::nullopt;
  ZyLockedSession session = FindSession(*uid);
  if (!session) return std::nullopt;
  // Uses the first uid filed under the name.
  return u"public UID:" + FormatUnsigned(session->publicUid) + u" \n UID:" +
         FormatUnsigned(session->uid) + u" \n" + session->m_attributes.Dump();
}

size_t ZyServerSessions::SessionCount() const { return m_table ? m_table->Size() : 0; }

std::vector<std::u16string> ZyServerSessions::ChannelNames() const {
  return m_table ? m_table->ChannelNames() : std::vector<std::u16string>{};
}

void ZyServerSessions::RemoveSilentSessions() {
  const uint32_t timeout = m_settings.SessionTimeoutMs();
  // A timeout of 0 turns removal off.
  if (!m_table || timeout == 0) return;
  // Walks a copy of the uids and checks each one under its own lock; local sessions are never
  // removed.
  for (uint32_t uid : m_table->AllUids()) {
    ZyLockedSession session = FindSession(uid);
    if (!session || session->local) continue;
    // Only silence longer than the timeout counts: with a timeout of 300000 and lastHeard 1000, a
    // session is kept at 301000 and removed at 301001.
    if (ElapsedMs(m_clock.NowMs(), session->lastHeard.load()) <= timeout) continue;
    LogLinePair(u"ZyServer session silent too long, removed, user", session->userName);
    m_table->Unfile(*session);
  }
}

void ZyServerSessions::SweepWhenDue() {
  uint32_t last = m_lastSweep.load();
  const uint32_t now = m_clock.NowMs();
  // With the last sweep at 5000, a call at 5999 returns (999 < 1000) and a call at 6000 goes on.
  if (ElapsedMs(now, last) < kSweepIntervalMs) return;
  // Only the thread whose exchange replaces the value it read sweeps; a thread racing it sees the
  // new value, fails and returns.
  if (!m_lastSweep.compare_exchange_strong(last, now)) return;  // another thread sweeps
  RemoveSilentSessions();
}

// Before Build the report is given a null table.
void ZyServerSessions::ReportLocks() { ReportTableLocks(m_table.get()); }

}  // namespace zy
