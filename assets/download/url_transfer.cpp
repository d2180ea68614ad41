// One libcurl transfer with the download limits and the listener's hooks.
#include "assets/download/url_transfer.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/memory_advice.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

// Lets the unique_ptr in RunUrlTransfer free the easy handle with curl_easy_cleanup on every
// return path, including the early failure returns.
struct CurlEasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// What the callbacks share with the code that reads the outcome.
struct UrlTransferState {
  // RunUrlTransfer sets all four pointers before curl_easy_perform. Each points at an object that
  // outlives the transfer, and every callback reaches them through its user pointer.
  CURL* handle = nullptr;
  const UrlLimits* limits = nullptr;
  ByteBuffer* data = nullptr;
  UrlTransferListener* listener = nullptr;
  // Set only at the blank line ending a 2xx header. Until then the body callback keeps no byte.
  bool replied = false;
  // These flags record why a callback aborted. libcurl itself reports only a write error or an
  // aborted-by-callback code, so UrlFailureReason reads the flags to name the cause.
  bool capHit = false;
  bool badStatus = false;
  bool cancelled = false;
  bool stallHit = false;
  // The stall clock runs from the moment the request goes out and restarts
  // with every byte received.
  bool requestSent = false;
  // The cumulative download count last seen by the progress callback. lastActivity is when it last
  // grew.
  curl_off_t lastReceived = 0;
  std::chrono::steady_clock::time_point lastActivity;
};

// Returns 0 when no reply code has been received, for example after a failed connect or TLS
// handshake.
long UrlStatusOf(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

bool UrlStatusIs2xx(long status) { return status >= 200 && status < 300; }

// At the blank line that ends a 2xx reply's header: the length is checked
// against the cap before any of the body comes, and reserved when it fits.
size_t UrlHeaderArrived(char* text, size_t size, size_t count, void* user) {
  auto& state = *static_cast<UrlTransferState*>(user);
  const size_t bytes = size * count;
  // This callback runs once per header line, and a header ends with a bare CRLF or LF. Each reply
  // in a redirect chain ends its own header, so the 2xx test lets only the final reply set
  // replied.
  const bool blank = (bytes == 2 && text[0] == '\r') || (bytes == 1 && text[0] == '\n');
  if (!blank || !UrlStatusIs2xx(UrlStatusOf(state.handle))) return bytes;
  curl_off_t length = -1;
  curl_easy_getinfo(state.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  // Returning a count other than bytes makes libcurl abort before any body byte. Example: a cap of
  // 256,000,000 and a Content-Length of 300,000,000 stop the transfer here.
  if (length > 0 && static_cast<uint64_t>(length) > state.limits->capBytes) {
    state.capHit = true;
    return 0;
  }
  // A length of -1 (none sent) or 0 reserves nothing, and the body grows the buffer as it comes.
  if (length > 0) {
    state.data->reserve(static_cast<size_t>(length));
    AdviseHugePages(state.data->data(), state.data->capacity());
  }
  state.replied = true;
  state.listener->OnReply(length);
  return bytes;
}

size_t UrlBodyArrived(char* bytes, size_t size, size_t count, void* user) {
  auto& state = *static_cast<UrlTransferState*>(user);
  const size_t n = size * count;
  if (!state.replied) {  // a body that is not a 2xx reply's is never kept
    state.badStatus = true;
    return 0;
  }
  // This covers bodies sent without a Content-Length, or longer than it. The sum is tested before
  // copying, so the buffer never passes the cap. Example: cap 256,000,000, 255,999,000 held and a
  // chunk of 2,000 bytes, so the chunk is refused.
  if (state.data->size() + n > state.limits->capBytes) {
    state.capHit = true;
    return 0;
  }
  // Checked per chunk as well, so a fast body stops at once without waiting for the progress
  // callback.
  if (state.listener->CancelRequested()) {
    state.cancelled = true;
    return 0;
  }
  // resize leaves the new bytes as they are (the buffer's allocator) and
  // grows the capacity geometrically; the copy is one memcpy.
  const size_t old_size = state.data->size();
  const size_t old_capacity = state.data->capacity();
  state.data->resize(old_size + n);
  // The capacity changes only when resize reallocated, so the new block gets the same advice as a
  // reserved one.
  if (state.data->capacity() != old_capacity) {
    AdviseHugePages(state.data->data(), state.data->capacity());
  }
  std::memcpy(state.data->data() + old_size, bytes, n);
  // The listener gets the running total, not the chunk size.
  state.listener->OnReceived(state.data->size());
  return n;
}

// No byte for the stall time once the request went out (connect and TLS
// are the connect timeout's).
bool UrlStalled(UrlTransferState& state, curl_off_t received) {
  const auto now = std::chrono::steady_clock::now();
  // Until libcurl reports a pretransfer time, the request has not gone out. Connecting and TLS are
  // then left to CURLOPT_CONNECTTIMEOUT, and the stall clock has not started.
  if (!state.requestSent) {
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(state.handle, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    if (pretransfer == 0) return false;
    state.requestSent = true;
    state.lastActivity = now;
  }
  if (received > state.lastReceived) {
    state.lastReceived = received;
    state.lastActivity = now;
  }
  // Strictly greater. Example: with stallSeconds 30 and the last byte at 10 s, the transfer stalls
  // only after 40 s.
  return now - state.lastActivity > std::chrono::seconds(state.limits->stallSeconds);
}

// A nonzero return aborts with CURLE_ABORTED_BY_CALLBACK. Cancel is tested before the stall, so a
// cancelled download that is also stalled reports the cancel.
int UrlProgressCall(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  auto& state = *static_cast<UrlTransferState*>(user);
  if (state.listener->CancelRequested()) {
    state.cancelled = true;
    return 1;
  }
  if (!UrlStalled(state, received)) return 0;
  state.stallHit = true;
  return 1;
}

void SetUrlOptions(CURL* handle, const std::string& url, bool secure, const UrlLimits& limits,
                   UrlTransferState& state, char* error_text) {
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
  // Keeps libcurl from using signals for timeouts, which multithreaded use requires.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // A secure request may be redirected only to https; a plain one may go to either scheme.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, UrlLimits::kMaxRedirects);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // A status of 400 or more fails the transfer with CURLE_HTTP_RETURNED_ERROR, reported with that
  // status.
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectSeconds));
  // Lets libcurl refuse a declared oversize body as CURLE_FILESIZE_EXCEEDED, alongside the two
  // callback checks on the same cap.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.capBytes));
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 256L * 1024L);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, UrlHeaderArrived);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, UrlBodyArrived);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &state);
  // Without this, the progress function is never called, and neither cancel nor stall detection
  // works.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, UrlProgressCall);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &state);
}

// The cap and stall flags are tested before the code, because their aborts come back as generic
// write or callback errors. detail is libcurl's error buffer text when filled, else the generic
// text for the code.
std::u16string UrlFailureReason(CURLcode code, const UrlTransferState& state,
                                const UrlLimits& limits, const char* error_text) {
  const std::u16string detail = Utf8ToUtf16(*error_text ? error_text : curl_easy_strerror(code));
  if (state.capHit || code == CURLE_FILESIZE_EXCEEDED) {
    return u"size cap of " + FormatInt(static_cast<long long>(limits.capBytes)) +
           u" bytes exceeded";
  }
  if (state.stallHit) return u"stall timeout, no byte for " + FormatInt(limits.stallSeconds) + u" s";
  switch (code) {
    case CURLE_HTTP_RETURNED_ERROR:
      return u"HTTP status " + FormatInt(UrlStatusOf(state.handle));
    // Only the connect timeout is set as a libcurl timeout; stalls end through the progress
    // callback.
    case CURLE_OPERATION_TIMEDOUT:
      return u"connect timeout after " + FormatInt(limits.connectSeconds) + u" s";
    case CURLE_PEER_FAILED_VERIFICATION:
      return u"certificate not trusted: " + detail;
    case CURLE_SSL_CONNECT_ERROR:
      return u"TLS handshake failed: " + detail;
    case CURLE_TOO_MANY_REDIRECTS:
      return u"too many redirects: " + detail;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return u"scheme refused: " + detail;
    default:
      return detail;
  }
}

}  // namespace

// call_once makes curl_global_init run at most once, however many managers are built.
void InitUrlTransfers() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

UrlTransferOutcome RunUrlTransfer(const RequestAddress& address, const UrlLimits& limits,
                                  ByteBuffer& data, UrlTransferListener& listener) {
  UrlTransferOutcome outcome;
  std::unique_ptr<CURL, CurlEasyDeleter> handle(curl_easy_init());
  if (!handle) {
    outcome.reason = u"libcurl could not start a transfer";
    return outcome;
  }
  UrlTransferState state;
  state.handle = handle.get();
  state.limits = &limits;
  state.data = &data;
  state.listener = &listener;
  // Must outlive curl_easy_perform. Zeroed so that an empty first byte means libcurl left no
  // detail.
  char error_text[CURL_ERROR_SIZE] = {};
  SetUrlOptions(handle.get(), Utf16ToUtf8(address.url), address.secure, limits, state,
                error_text);
  const CURLcode code = curl_easy_perform(handle.get());
  const long status = UrlStatusOf(handle.get());
  outcome.replied = state.replied;
  outcome.cancelled = state.cancelled;
  // Success needs all three conditions. CURLE_OK can still follow a final reply that is not 2xx.
  if (code == CURLE_OK && UrlStatusIs2xx(status) && !state.badStatus) {
    outcome.ok = true;
    return outcome;
  }
  // A non-2xx reply that ended normally, or one whose body was refused, is reported by its status
  // code.
  if (code == CURLE_OK || state.badStatus) {
    outcome.reason = u"HTTP status " + FormatInt(status);
    return outcome;
  }
  outcome.reason = UrlFailureReason(code, state, limits, error_text);
  // A transfer is retryable only when no status code came at all and a retry could differ.
  // Example: a connect timeout has status 0 and is retryable; a 503 has status 503 and is not.
  outcome.retryable = !outcome.cancelled && !state.capHit && status == 0 &&
                      code != CURLE_UNSUPPORTED_PROTOCOL && code != CURLE_URL_MALFORMAT;
  return outcome;
}

}  // namespace zy
