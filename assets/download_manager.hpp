// ZyDownloadManager: the engine's URL downloads, one owned worker each,
// known by name (the file name of the address; two never share one) and by
// uid. Finished downloads stay, with their data, until MoveUrlDataToBin
// takes them or a new start of that name replaces them. The base address
// and the streaming flag are the asset system's (SetStreamingPath).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "assets/asset_system.hpp"
#include "assets/download/url_downloader.hpp"
#include "assets/download/url_limits.hpp"

namespace zy {

class ZyDownloadManager {
 public:
  // Awaited bins whose download failed this often are given up.
  static constexpr int kAwaitAttempts = 3;
  enum class TakeResult { kTaken, kMissing, kNotDone };

  // Starts libcurl (once per process): construct on the main thread.
  ZyDownloadManager(DownloadHost host, const AssetSystem* assets);
  virtual ~ZyDownloadManager();
  ZyDownloadManager(const ZyDownloadManager&) = delete;
  ZyDownloadManager& operator=(const ZyDownloadManager&) = delete;

  bool StreamingEnabled() const { return m_assets && m_assets->StreamingEnabled(); }
  std::u16string BaseAddress() const;

  // False (nothing started) when a running download has the same name or the
  // address is refused (logged); a finished one of that name is replaced.
  bool Start(std::u16string_view address, std::u16string completion, uint32_t expected_kb,
             std::u16string progress = {});
  // Running or done (a failed download is gone as far as scripts can tell).
  bool Has(std::u16string_view name) const;
  // 100, logged, when no download of that name is in progress.
  int32_t Percent(std::u16string_view name) const;
  // The awaited bin's query: the bytes of the download of that name, or a
  // new download of base address + name; after kAwaitAttempts failed ones it
  // reports that it gave up.
  DownloadProgress BytesReceivedOrStart(std::u16string_view name);
  // A done download's data; the download goes with it.
  TakeResult TakeData(std::u16string_view name, ByteBuffer& data);

  void SetLimits(const UrlLimits& limits);
  UrlLimits Limits() const;
  // Cancels every download and joins its worker (shutdown; also the destructor).
  void Shutdown();

 private:
  int32_t NextUid() const;
  bool StartLocked(std::u16string_view address, std::u16string completion, uint32_t expected_kb,
                   std::u16string progress);
  const ZyUrlDownloader* Running(std::u16string_view name) const;

  DownloadHost m_host;
  const AssetSystem* m_assets;
  mutable std::mutex m_lock;
  std::map<std::u16string, std::unique_ptr<ZyUrlDownloader>, std::less<>> m_downloads;
  std::map<std::u16string, int, std::less<>> m_awaitAttempts;
  UrlLimits m_limits;
};

}  // namespace zy
