// The session table's channels and buckets.
#include "server/session_table.hpp"

#include <algorithm>

#include "server/channel_key.hpp"

namespace zy {

ZySessionTable::ZySessionTable(const std::vector<std::u16string>& indexed_names)
    : m_names{u"uid", u"ip", u"Username", u"publicUID"} {
  m_names.insert(m_names.end(), indexed_names.begin(), indexed_names.end());
  for (size_t i = 0; i < m_names.size(); ++i) {
    // Each channel gets its own array of kBuckets buckets, each with its own lock.
    m_channels.push_back(std::make_unique<Bucket[]>(kBuckets));
  }
}

// The match is exact and case-sensitive. The result is -1 when no channel has the name; File,
// UnfileOne and UidsFor then do nothing or return empty.
int ZySessionTable::ChannelIndex(std::u16string_view name) const {
  for (size_t i = 0; i < m_names.size(); ++i) {
    if (m_names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

ZySessionTable::Bucket& ZySessionTable::BucketOf(int channel, uint32_t key) const {
  // The channel is not range-checked here, so callers pass one already checked or recorded by
  // File. The bucket is the key modulo kBuckets.
  return m_channels[static_cast<size_t>(channel)][key % kBuckets];
}

void ZySessionTable::File(int channel, std::u16string_view text,
                          const std::shared_ptr<ZySession>& session) {
  if (channel < 0 || channel >= static_cast<int>(m_names.size())) return;
  // The key picks the bucket and is stored in the entry, so later lookups and removals recompute
  // it from the same text.
  const uint32_t key = ChannelKey(text);
  Bucket& bucket = BucketOf(channel, key);
  {
    std::lock_guard<std::mutex> lock(bucket.lock);
    // The uid is copied into the entry so uid lookups can read it under the bucket lock alone,
    // without touching the session.
    bucket.entries.push_back({key, std::u16string(text), session, session->uid});
  }
  // Unfile relies on this list to find every bucket the session is in. Filing the same text twice
  // leaves two entries and two filings.
  session->filings.emplace_back(channel, text);
}

void ZySessionTable::Unfile(ZySession& session) {
  for (const auto& [channel, text] : session.filings) {
    Bucket& bucket = BucketOf(channel, ChannelKey(text));
    std::lock_guard<std::mutex> lock(bucket.lock);
    // This erases every entry of this session in the bucket, so a second filing that maps to the
    // same bucket later finds nothing left to erase.
    std::erase_if(bucket.entries, [&](const Entry& e) { return e.session.get() == &session; });
  }
  session.filings.clear();
}

void ZySessionTable::UnfileOne(ZySession& session, int channel, std::u16string_view text) {
  if (channel < 0 || channel >= static_cast<int>(m_names.size())) return;
  Bucket& bucket = BucketOf(channel, ChannelKey(text));
  {
    std::lock_guard<std::mutex> lock(bucket.lock);
    // The text is matched too, so the session's other filings that share this bucket stay.
    std::erase_if(bucket.entries,
                  [&](const Entry& e) { return e.session.get() == &session && e.text == text; });
  }
  std::erase_if(session.filings, [&](const std::pair<int, std::u16string>& filing) {
    return filing.first == channel && filing.second == text;
  });
}

std::shared_ptr<ZySession> ZySessionTable::FindByUid(uint32_t uid) const {
  Bucket& bucket = BucketOf(kUid, uid);
  std::lock_guard<std::mutex> lock(bucket.lock);
  // The search runs newest first, so if two entries ever carry the same uid, the one filed last is
  // returned.
  for (auto it = bucket.entries.rbegin(); it != bucket.entries.rend(); ++it) {
    if (it->uid == uid) return it->session;
  }
  return nullptr;
}

bool ZySessionTable::HasUid(uint32_t uid) const { return FindByUid(uid) != nullptr; }

// Entries are matched on their whole text, not only on the key: distinct
// user names share 16-bit hashes easily, and a match on the hash alone
// would hand one user's session to another.
std::vector<uint32_t> ZySessionTable::UidsFor(int channel, std::u16string_view text) const {
  std::vector<uint32_t> uids;
  if (channel < 0 || channel >= static_cast<int>(m_names.size())) return uids;
  const uint32_t key = ChannelKey(text);
  Bucket& bucket = BucketOf(channel, key);
  std::lock_guard<std::mutex> lock(bucket.lock);
  for (auto it = bucket.entries.rbegin(); it != bucket.entries.rend(); ++it) {
    // The newest-first walk returns uids in reverse filing order.
    if (it->key == key && it->text == text) uids.push_back(it->uid);
  }
  return uids;
}

std::vector<uint32_t> ZySessionTable::AllUids() const {
  std::vector<uint32_t> uids;
  for (uint32_t b = 0; b < kBuckets; ++b) {
    const Bucket& bucket = m_channels[kUid][b];
    // Buckets are locked one at a time, so the result is not a single snapshot. A session filed or
    // removed during the walk may or may not appear.
    std::lock_guard<std::mutex> lock(bucket.lock);
    for (const Entry& e : bucket.entries) uids.push_back(e.uid);
  }
  return uids;
}

size_t ZySessionTable::Size() const {
  size_t count = 0;
  for (uint32_t b = 0; b < kBuckets; ++b) {
    const Bucket& bucket = m_channels[kUid][b];
    std::lock_guard<std::mutex> lock(bucket.lock);
    // Entries of the uid channel are counted, so a session filed there twice counts twice.
    count += bucket.entries.size();
  }
  return count;
}

bool ZySessionTable::ProbeUidLock(uint32_t index) {
  std::recursive_mutex& lock = m_uidLocks[index % kUidLocks];
  // The lock is released at once, so true only means it was free at that moment. Being recursive,
  // it also gives true to a thread that already holds it.
  if (!lock.try_lock()) return false;
  lock.unlock();
  return true;
}

bool ZySessionTable::ProbeBucket(int channel, uint32_t bucket) {
  // The bucket index wraps modulo kBuckets, but the channel must be a valid index.
  std::mutex& lock = m_channels[static_cast<size_t>(channel)][bucket % kBuckets].lock;
  if (!lock.try_lock()) return false;
  lock.unlock();
  return true;
}

}  // namespace zy
