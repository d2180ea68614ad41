// The download worker: fetch with one early retry, then publish and complete.
#include "assets/download/url_downloader.hpp"

#include "assets/file_bin.hpp"
#include "platform/log.hpp"

namespace zy {

ZyUrlDownloader::ZyUrlDownloader(DownloadJob job, const DownloadHost& host)
    : m_job(std::move(job)), m_host(host), m_expectedKb(m_job.expectedKb) {}

ZyUrlDownloader::~ZyUrlDownloader() { StopAndJoin(); }

std::optional<ByteBuffer> ZyUrlDownloader::TakeData() {
  // The state is checked before the lock; once kDone, the data is moved out, so a second call gets
  // an empty buffer.
  if (m_state != State::kDone) return std::nullopt;
  std::lock_guard<std::mutex> lock(m_sect);
  return std::exchange(m_data, ByteBuffer());
}

void ZyUrlDownloader::Run() {
  m_lastProgressMs = m_host.clock->NowMs();
  UrlTransferOutcome outcome = Fetch();
  // At most two attempts: a retry only for a retryable failure, and only if no stop comes during
  // the wait.
  if (!outcome.ok && outcome.retryable && WaitBeforeRetry()) outcome = Fetch();
  if (outcome.ok) {
    Finish();
  } else {
    Fail(outcome);
  }
}

UrlTransferOutcome ZyUrlDownloader::Fetch() {
  ByteBuffer data;
  // Each attempt counts received bytes from zero, so progress restarts with a retry.
  m_bytes = 0;
  UrlTransferOutcome outcome = RunUrlTransfer(m_job.request, m_job.limits, data, *this);
  std::lock_guard<std::mutex> lock(m_sect);
  // A failed attempt clears m_data, so no partial bytes from it remain.
  m_data = outcome.ok ? std::move(data) : ByteBuffer();
  return outcome;
}

// False when cancelled while waiting.
bool ZyUrlDownloader::WaitBeforeRetry() {
  const uint32_t start = m_host.clock->NowMs();
  // Polls every 10 ms so a stop request ends the wait within about that time.
  while (ElapsedMs(m_host.clock->NowMs(), start) < kRetryDelayMs) {
    if (StopRequested()) return false;
    m_host.clock->SleepMs(10);
  }
  return !StopRequested();
}

void ZyUrlDownloader::Fail(const UrlTransferOutcome& outcome) {
  // A request that got a reply or was cancelled logs as errors, anything else as a missing
  // address; a cancelled one logs no reason.
  if (outcome.cancelled || outcome.replied) {
    LogLinePair(u"InThread-UrlDownloadHandler download had errors:", m_job.address);
  } else {
    LogLinePair(u"UrlDownloadHandler url doesnt exist:", m_job.address);
  }
  if (!outcome.cancelled) {
    LogLinePair(u"UrlDownloadHandler download failed (" + outcome.reason + u")", m_job.address);
  }
  m_state = State::kFailed;
}

void ZyUrlDownloader::Finish() {
  LogLinePair(u"UrlDownloadHandler Finished download without errors", m_job.address);
  // A zip goes to the bin first, which empties m_data, so the completion script then receives an
  // empty buffer and TakeData returns one.
  if (NamesZipFile(m_job.name)) PublishToBin();
  if (!m_job.completionScript.empty()) {
    std::lock_guard<std::mutex> lock(m_sect);
    m_host.post(m_job.completionScript, m_data);
  }
  // kDone is set last, after the data is published, so TakeData sees the final bytes.
  m_state = State::kDone;
}

// The bin owns the bytes from here on; the download keeps none.
void ZyUrlDownloader::PublishToBin() {
  ZyFileBin* bin = m_host.fileBin ? m_host.fileBin() : nullptr;
  if (!bin) {
    LogLinePair(u"File Bin Data is NULL, cannot process:", m_job.address);
    return;
  }
  LogLinePair(u"Attempting to publish to bin:", m_job.address);
  ByteBuffer data;
  {
    std::lock_guard<std::mutex> lock(m_sect);
    data = std::exchange(m_data, ByteBuffer());
  }
  if (bin->AddFromMemory(m_job.name, std::move(data)) == AddBinResult::kNameTaken) {
    LogLine(u"InThread-UrlDownloadHandler AddBinFromMem() error 78");
  }
  LogLinePair(u"Completed Attempt to publish to bin:", m_job.address);
}

void ZyUrlDownloader::OnReply(int64_t content_length) {
  LogLinePair(u"UrlDownloadHandler begin download:", m_job.address);
  // Decimal kilobytes: a length of 2,500,000 replaces the job's expectedKb with 2500; an unknown
  // or zero length keeps it.
  if (content_length > 0) m_expectedKb = static_cast<uint32_t>(content_length / 1000);
}

void ZyUrlDownloader::OnReceived(uint64_t total_bytes) {
  m_bytes = total_bytes;
  // Runs the progress-script timer on each chunk of received data as well as on progress calls.
  CancelRequested();  // the progress script, also between progress calls
}

// libcurl asks often, also while no byte comes: the progress script rides on it.
bool ZyUrlDownloader::CancelRequested() {
  if (StopRequested()) return true;
  if (m_job.progressScript.empty()) return false;
  const uint32_t now = m_host.clock->NowMs();
  // At most one progress post per kProgressIntervalMs, whatever the call rate.
  if (ElapsedMs(now, m_lastProgressMs) > kProgressIntervalMs) {
    m_lastProgressMs = now;
    m_host.post(m_job.progressScript, {});
  }
  return false;
}

}  // namespace zy
