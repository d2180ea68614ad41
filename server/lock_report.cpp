// The lock report. Each lock is probed a few times with a yield in
// between, so a lock that is only passing through a holder is not reported.
#include "server/lock_report.hpp"

#include <mutex>
#include <thread>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/session_table.hpp"

namespace zy {
namespace {

// A lock is reported only if all three probes find it taken.
constexpr int kProbeTries = 3;

template <typename Probe>
bool StaysBusy(Probe probe) {
  // The loop stops at the first free probe, so a lock that is free at once costs one probe and no
  // yield.
  for (int i = 0; i < kProbeTries; ++i) {
    if (probe()) return false;
    std::this_thread::yield();
  }
  return true;
}

template <typename Lockable>
bool Free(Lockable& lock) {
  // Takes the lock only if it is free and releases it at once, so probing never waits and leaves
  // the lock as it was found.
  if (!lock.try_lock()) return false;
  lock.unlock();
  return true;
}

void ReportSession(ZySessionTable& table, ZySession& session) {
  LogLineNumber(u"DIAGNOSTICS:Begin lock/deadlock checks on session:", session.uid);
  // The session's two outboxes, its attributes and its uid lock are each probed on their own, so
  // every busy one gets its own line.
  if (StaysBusy([&] { return Free(session.guarenteedOutBox.Mutex()); })) {
    LogLineNumber(u"DIAGNOSTICS:error:busy or deadlocked guarenteedOutBox:", session.uid);
  }
  if (StaysBusy([&] { return Free(session.nonGuarenteedOutBox.Mutex()); })) {
    LogLineNumber(u"DIAGNOSTICS:error:busy or deadlocked nonGuarenteedOutBox:", session.uid);
  }
  if (StaysBusy([&] { return Free(session.m_attributes.Mutex()); })) {
    LogLineNumber(u"DIAGNOSTICS:attribute lock busy or deadlocked:", session.uid);
  }
  if (StaysBusy([&] { return Free(table.UidMutex(session.uid)); })) {
    LogLineNumber(u"DIAGNOSTICS:error:busy or deadlocked uid:", session.uid);
  }
}

void ReportBuckets(ZySessionTable& table) {
  const auto& names = table.ChannelNames();
  // Every bucket of every channel is probed. ProbeBucket returning true means the bucket is free,
  // so a bucket is reported only when it stays busy.
  for (size_t channel = 0; channel < names.size(); ++channel) {
    for (uint32_t bucket = 0; bucket < ZySessionTable::kBuckets; ++bucket) {
      if (!StaysBusy([&] { return table.ProbeBucket(static_cast<int>(channel), bucket); })) {
        continue;
      }
      LogLineNumber(u"DIAGNOSTICS:error:row busy or deadlocked:", bucket);
      // The uid and ip channels get fixed labels; every other channel is labelled with its entry
      // in ChannelNames.
      if (channel == ZySessionTable::kUid) {
        LogLineNumber(u"DIAGNOSTICS:Locked uid channel:", bucket);
      } else if (channel == ZySessionTable::kIp) {
        LogLineNumber(u"DIAGNOSTICS:Locked ip channel:", bucket);
      } else {
        LogLineNumber(u"DIAGNOSTICS:Locked " + names[channel] + u" channel:", bucket);
      }
    }
  }
}

}  // namespace

void ReportTableLocks(ZySessionTable* table) {
  LogLine(u"DIAGNOSTICS:SPIN LOCKS ");
  if (table) {
    LogLine(u"DIAGNOSTICS:BEGIN UID POOL-Report only locked");
    for (uint32_t i = 0; i < ZySessionTable::kUidLocks; ++i) {
      if (StaysBusy([&] { return table->ProbeUidLock(i); })) {
        LogLineNumber(u"DIAGNOSTICS:Locked UID:", i);
      }
    }
    LogLine(u"DIAGNOSTICS:BEGIN CLIENT SESSION ATTRIBUTE SPIN LOCKS-Report only locked");
    // Sessions are taken from a list of uids, so a uid whose session is gone by the time FindByUid
    // runs is skipped. The shared pointer keeps a found session alive while its locks are probed.
    for (uint32_t uid : table->AllUids()) {
      if (std::shared_ptr<ZySession> session = table->FindByUid(uid)) {
        ReportSession(*table, *session);
      }
    }
    ReportBuckets(*table);
  }
  LogLine(u"END DIAGNOSTICS:SPIN LOCKS ");
}

}  // namespace zy
