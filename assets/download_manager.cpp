// Starting, finding, reading and ending the engine's downloads.
#include "assets/download_manager.hpp"

#include <set>
#include <vector>

#include "platform/log.hpp"

namespace zy {

ZyDownloadManager::ZyDownloadManager(DownloadHost host, const AssetSystem* assets)
    : m_host(std::move(host)), m_assets(assets) {
  InitUrlTransfers();
}

// Shutdown joins every worker before the members they use are destroyed.
ZyDownloadManager::~ZyDownloadManager() { Shutdown(); }

std::u16string ZyDownloadManager::BaseAddress() const {
  return m_assets ? m_assets->StreamingPath() : std::u16string();
}

bool ZyDownloadManager::Start(std::u16string_view address, std::u16string completion,
                              uint32_t expected_kb, std::u16string progress) {
  // Declared before the lock, so it is destroyed after the lock_guard releases. Its destructor
  // joins the old worker, which must not happen while m_lock blocks every other call.
  std::unique_ptr<ZyUrlDownloader> replaced;  // joined after the lock
  std::lock_guard<std::mutex> lock(m_lock);
  // Keyed by DownloadName(address), so two addresses that yield the same name collide.
  const auto found = m_downloads.find(DownloadName(address));
  if (found != m_downloads.end()) {
    if (found->second->CurrentState() == ZyUrlDownloader::State::kRunning) return false;
    replaced = std::move(found->second);
    m_downloads.erase(found);
  }
  // Needs m_lock held, as it reads and changes m_downloads.
  return StartLocked(address, std::move(completion), expected_kb, std::move(progress));
}

bool ZyDownloadManager::StartLocked(std::u16string_view address, std::u16string completion,
                                    uint32_t expected_kb, std::u16string progress) {
  const auto request = ResolveRequestAddress(address);
  if (!request) {
    LogLinePair(u"UrlDownloadHandler address refused, only http and https are fetched",
                address);
    return false;
  }
  // The job takes a copy of m_limits, so SetLimits reaches only later starts.
  DownloadJob job{NextUid(),          std::u16string(address), *request,
                  DownloadName(address), std::move(completion), std::move(progress),
                  expected_kb,        m_limits};
  auto download = std::make_unique<ZyUrlDownloader>(std::move(job), m_host);
  download->Start();
  // The name is copied before the download is moved into the map, since Name() reads the moved
  // object.
  const std::u16string name = download->Name();
  m_downloads[name] = std::move(download);
  return true;
}

// The smallest positive uid not in use. Example: with uids {1, 2, 4} taken, it returns 3.
int32_t ZyDownloadManager::NextUid() const {
  std::set<int32_t> used;
  for (const auto& entry : m_downloads) used.insert(entry.second->Uid());
  int32_t uid = 1;
  while (used.count(uid)) ++uid;
  return uid;
}

// Needs m_lock held. A failed download counts as absent; running and done ones are returned.
const ZyUrlDownloader* ZyDownloadManager::Running(std::u16string_view name) const {
  const auto found = m_downloads.find(name);
  if (found == m_downloads.end()) return nullptr;
  return found->second->CurrentState() == ZyUrlDownloader::State::kFailed ? nullptr
                                                                          : found->second.get();
}

bool ZyDownloadManager::Has(std::u16string_view name) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return Running(name) != nullptr;
}

int32_t ZyDownloadManager::Percent(std::u16string_view name) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const ZyUrlDownloader* download = Running(name);
  // A done download also gets 100 and the log line, since only kRunning is in progress.
  if (!download || download->CurrentState() != ZyUrlDownloader::State::kRunning) {
    LogLinePair(u"GetPercentProgress does not see this url in progress:", name);
    return 100;
  }
  return download->Percent();
}

DownloadProgress ZyDownloadManager::BytesReceivedOrStart(std::u16string_view name) {
  std::unique_ptr<ZyUrlDownloader> failed;  // joined after the lock
  std::lock_guard<std::mutex> lock(m_lock);
  const auto found = m_downloads.find(name);
  if (found != m_downloads.end()) {
    // A running or done download reports its bytes, cast to uint32_t.
    if (found->second->CurrentState() != ZyUrlDownloader::State::kFailed) {
      return DownloadProgress(static_cast<uint32_t>(found->second->BytesReceived()));
    }
    failed = std::move(found->second);
    m_downloads.erase(found);
  }
  // operator[] creates the count at 0 on the first await of a name.
  int& attempts = m_awaitAttempts[std::u16string(name)];
  if (attempts >= kAwaitAttempts) {
    // Dropping the count lets a later await of the same name start afresh.
    m_awaitAttempts.erase(std::u16string(name));
    return DownloadProgress(0, true);
  }
  // Counted whether or not StartLocked accepts the address. Example: with kAwaitAttempts 3, three
  // calls start downloads and the fourth call without a live one reports that it gave up.
  ++attempts;
  StartLocked(BaseAddress() + std::u16string(name), {}, 0, {});
  return DownloadProgress(0);
}

ZyDownloadManager::TakeResult ZyDownloadManager::TakeData(std::u16string_view name,
                                                          ByteBuffer& data) {
  // Held past the lock's release, so the download's join happens outside m_lock.
  std::unique_ptr<ZyUrlDownloader> taken;  // joined after the lock
  std::lock_guard<std::mutex> lock(m_lock);
  const auto found = m_downloads.find(name);
  if (found == m_downloads.end() ||
      found->second->CurrentState() == ZyUrlDownloader::State::kFailed) {
    return TakeResult::kMissing;
  }
  auto bytes = found->second->TakeData();
  // A download that is not done yet stays in the map.
  if (!bytes) return TakeResult::kNotDone;
  data = std::move(*bytes);
  taken = std::move(found->second);
  m_downloads.erase(found);
  return TakeResult::kTaken;
}

void ZyDownloadManager::SetLimits(const UrlLimits& limits) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_limits = limits;
}

UrlLimits ZyDownloadManager::Limits() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_limits;
}

void ZyDownloadManager::Shutdown() {
  // The map is swapped out under the lock, and the workers are stopped and joined outside it.
  // Other calls meanwhile see no downloads instead of waiting.
  std::map<std::u16string, std::unique_ptr<ZyUrlDownloader>, std::less<>> downloads;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    downloads.swap(m_downloads);
  }
  // Every worker is asked to stop before any join, so they wind down together rather than one
  // after another.
  for (auto& entry : downloads) entry.second->RequestStop();
  downloads.clear();  // each destructor joins its worker
}

}  // namespace zy
