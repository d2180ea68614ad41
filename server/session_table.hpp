// ZySessionTable: the server's sessions filed in named channels ("uid",
// "ip", "Username", "publicUID" and the indexed attributes), 2000 buckets
// per channel, each bucket with its own lock, and the UID pool of 2000
// striped locks. Lock order: a uid lock first, then bucket locks; a bucket
// lock is never held while a uid lock is taken, so lookups by anything
// other than the uid hand back copies of uids, never sessions.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/session.hpp"

namespace zy {

class ZySessionTable {
 public:
  static constexpr uint32_t kBuckets = 2000;
  static constexpr uint32_t kUidLocks = 2000;
  enum Channel { kUid = 0, kIp = 1, kUsername = 2, kPublicUid = 3 };

  // Channels 4 and on are named after the indexed attribute definitions.
  explicit ZySessionTable(const std::vector<std::u16string>& indexed_names);
  virtual ~ZySessionTable() = default;
  ZySessionTable(const ZySessionTable&) = delete;
  ZySessionTable& operator=(const ZySessionTable&) = delete;

  std::recursive_mutex& UidMutex(uint32_t uid) { return m_uidLocks[uid % kUidLocks]; }
  const std::vector<std::u16string>& ChannelNames() const { return m_names; }
  int ChannelIndex(std::u16string_view name) const;

  // Filing and unfiling happen under the session's uid lock.
  void File(int channel, std::u16string_view text, const std::shared_ptr<ZySession>& session);
  void Unfile(ZySession& session);
  // Takes the session out of one channel's entry for `text` only.
  void UnfileOne(ZySession& session, int channel, std::u16string_view text);
  // The caller holds the uid lock.
  std::shared_ptr<ZySession> FindByUid(uint32_t uid) const;

  // Copies of the uids filed under exactly this text.
  std::vector<uint32_t> UidsFor(int channel, std::u16string_view text) const;
  bool HasUid(uint32_t uid) const;
  bool Has(int channel, std::u16string_view text) const { return !UidsFor(channel, text).empty(); }
  std::vector<uint32_t> AllUids() const;
  size_t Size() const;

  // Lock probes of the shutdown report: true when the lock could be taken.
  bool ProbeUidLock(uint32_t index);
  bool ProbeBucket(int channel, uint32_t bucket);

 private:
  struct Entry {
    uint32_t key;
    std::u16string text;
    std::shared_ptr<ZySession> session;
    uint32_t uid;
  };
  struct Bucket {
    mutable std::mutex lock;
    std::vector<Entry> entries;
  };
  Bucket& BucketOf(int channel, uint32_t key) const;

  std::vector<std::u16string> m_names;
  std::vector<std::unique_ptr<Bucket[]>> m_channels;
  // Re-entrant by design: sessions share these locks (uid % kUidLocks), so
  // a thread holding one session may need another that maps to the same.
  std::array<std::recursive_mutex, kUidLocks> m_uidLocks;
};

}  // namespace zy
