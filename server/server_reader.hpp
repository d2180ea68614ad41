// ZyServerReader: the sink of the server's endpoint. Reads each datagram a
// client sends message by message, hands logins to the login and scripts
// to the receiving thread's script context, acknowledges reliable
// messages, and answers the datagram with one reply to the session it
// came from. Runs on the receive threads, several at once.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <span>

#include "net/datagram_sink.hpp"
#include "platform/clock.hpp"

namespace zy {

class ZyServerLogin;
class ZyServerScriptContext;
class ZyServerScriptContexts;
class ZyServerSessions;
class ZyServerSettings;
class ZyUDPConnection;

class ZyServerReader : public DatagramSink {
 public:
  // Keeps references to the server's parts; the server owns them all.
  ZyServerReader(const ZyServerSettings& settings, ZyServerSessions& sessions,
                 ZyServerLogin& login, ZyServerScriptContexts& contexts,
                 ZyUDPConnection& endpoint, Clock& clock);

  // Reads the datagram on the thread's own context, then removes silent
  // sessions when a sweep is due.
  void OnDatagram(MessageHandler& thread, std::span<const uint8_t> datagram,
                  const sockaddr_in& from) override;
  // The parse of one datagram; `context` is the receiving thread's. Nothing
  // happens before the server has started.
  void ReadDatagram(ZyServerScriptContext& context, std::span<const uint8_t> datagram,
                    const sockaddr_in& from);

 private:
  struct MessageResult;
  MessageResult ReadMessage(ZyServerScriptContext& context, std::span<const uint8_t> rest,
                            const sockaddr_in& from);

  const ZyServerSettings& m_settings;
  ZyServerSessions& m_sessions;
  ZyServerLogin& m_login;
  ZyServerScriptContexts& m_contexts;
  ZyUDPConnection& m_endpoint;
  Clock& m_clock;
};

}  // namespace zy
