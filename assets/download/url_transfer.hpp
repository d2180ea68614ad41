// UrlTransfer: one GET of one address through libcurl, the body kept in
// memory. libcurl follows at most five redirects (never from https to http),
// refuses every scheme but http and https, verifies TLS peers and host names
// against the system store, and gives up on a slow connect, a stalled reply
// or a body over the size cap. The listener hears of the reply, of the bytes
// as they come, and is asked about cancelling at every progress call.
#pragma once

#include <cstdint>
#include <string>

#include "assets/byte_buffer.hpp"
#include "assets/download/url_address.hpp"
#include "assets/download/url_limits.hpp"

namespace zy {

class UrlTransferListener {
 public:
  virtual ~UrlTransferListener() = default;
  // The final reply is a 2xx; content_length is -1 when the server sent none.
  virtual void OnReply(int64_t content_length) = 0;
  virtual void OnReceived(uint64_t total_bytes) = 0;
  // Asked often, also while no byte comes; true stops the transfer.
  virtual bool CancelRequested() = 0;
};

struct UrlTransferOutcome {
  bool ok = false;
  bool cancelled = false;
  bool replied = false;    // a 2xx reply began: a failure now is mid-body
  bool retryable = false;  // failed before any reply (connect, TLS)
  std::u16string reason;   // why it failed: status, timeout, certificate, cap
};

// Calls curl_global_init; call once, from the main thread, before any transfer.
void InitUrlTransfers();

UrlTransferOutcome RunUrlTransfer(const RequestAddress& address, const UrlLimits& limits,
                                  ByteBuffer& data, UrlTransferListener& listener);

}  // namespace zy
