// ZyUrlDownloader: one download on a worker of its own. It fetches the
// address (one retry after a second when no reply came), publishes a ".zip"
// to the file bin, queues its progress and completion scripts and logs each
// step. The manager owns it and joins it; a finished download keeps its
// data until the manager takes it or replaces the download.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "assets/byte_buffer.hpp"
#include "assets/download/url_address.hpp"
#include "assets/download/url_limits.hpp"
#include "assets/download/url_transfer.hpp"
#include "platform/clock.hpp"
#include "platform/thread.hpp"

namespace zy {

class ZyFileBin;

// What downloads reach outside themselves: the script queue (text and a
// binary payload; safe from any thread), the file bin (null when off), the clock.
struct DownloadHost {
  std::function<void(std::u16string_view text, std::span<const uint8_t> payload)> post;
  std::function<ZyFileBin*()> fileBin;
  Clock* clock = &ProcessClock();
};

struct DownloadJob {
  int32_t uid = 1;
  std::u16string address;  // as the script gave it
  RequestAddress request;
  std::u16string name;
  std::u16string completionScript;
  std::u16string progressScript;
  uint32_t expectedKb = 0;
  UrlLimits limits;
};

class ZyUrlDownloader : public ZyThread, private UrlTransferListener {
 public:
  enum class State { kRunning, kDone, kFailed };
  static constexpr uint32_t kProgressIntervalMs = 50;
  static constexpr uint32_t kRetryDelayMs = 1000;

  ZyUrlDownloader(DownloadJob job, const DownloadHost& host);
  ~ZyUrlDownloader() override;

  int32_t Uid() const { return m_job.uid; }
  const std::u16string& Name() const { return m_job.name; }
  const std::u16string& Address() const { return m_job.address; }
  State CurrentState() const { return m_state; }
  uint64_t BytesReceived() const { return m_bytes; }
  uint32_t ExpectedKb() const { return m_expectedKb; }
  int32_t Percent() const { return DownloadPercent(m_bytes, m_expectedKb); }
  // The received bytes of a done download, handed over once.
  std::optional<ByteBuffer> TakeData();

 protected:
  void Run() override;

 private:
  void OnReply(int64_t content_length) override;
  void OnReceived(uint64_t total_bytes) override;
  bool CancelRequested() override;
  UrlTransferOutcome Fetch();
  bool WaitBeforeRetry();
  void Fail(const UrlTransferOutcome& outcome);
  void Finish();
  void PublishToBin();

  DownloadJob m_job;
  const DownloadHost& m_host;
  std::mutex m_sect;  // the data hand-over
  ByteBuffer m_data;
  std::atomic<uint64_t> m_bytes{0};
  std::atomic<uint32_t> m_expectedKb;
  std::atomic<State> m_state{State::kRunning};
  uint32_t m_lastProgressMs = 0;
};

}  // namespace zy
