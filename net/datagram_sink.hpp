// DatagramSink: where a UDP endpoint hands every datagram its receive
// threads read. The endpoint knows sockets and threads only; what a
// datagram means is the sink's business (the client, the server's reader).
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <span>

namespace zy {

class MessageHandler;

class DatagramSink {
 public:
  virtual ~DatagramSink() = default;
  // Called on a receive thread, concurrently when the endpoint runs several,
  // for every datagram of at least one byte; a zero byte follows the data.
  // `thread` lets a sink keep state per receive thread.
  virtual void OnDatagram(MessageHandler& thread, std::span<const uint8_t> datagram,
                          const sockaddr_in& from) = 0;
};

}  // namespace zy
