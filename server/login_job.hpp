// A login that waits for a password check off the receive threads: the
// datagram from the login message on, and where the datagram's parse stood
// when the receive thread handed it over, so the worker that checks the
// password finishes the datagram exactly as the receive thread would have.
#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zy {

class ZyThread;

struct LoginJob {
  std::vector<uint8_t> datagram;  // starts with the whole login message
  size_t loginSize = 0;            // the login message's bytes at its start
  sockaddr_in from{};
  bool first = true;                   // the login is the datagram's first message
  std::optional<uint32_t> replyUid;    // the answering session chosen before the login
  std::optional<uint32_t> senderUid;   // the sender's own session, when the login names it
};

// What the login workers hand each job to; runs on a worker thread.
class LoginJobSink {
 public:
  virtual ~LoginJobSink() = default;
  virtual void FinishLogin(ZyThread& worker, LoginJob& job) = 0;
};

}  // namespace zy
