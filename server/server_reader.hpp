// ZyServerReader: the sink of the server's endpoint. Reads each datagram a
// client sends message by message, hands logins to the login and scripts
// to the receiving thread's script context, acknowledges reliable
// messages, and answers the datagram with one reply to the session it
// came from. Runs on the receive threads, several at once. A login that
// needs a password hash is counted against its address's attempt limit
// and handed, with the rest of its datagram, to the login pool; a worker
// brings it back here to finish the datagram.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <span>

#include "net/datagram_sink.hpp"
#include "platform/clock.hpp"
#include "server/login_job.hpp"

namespace zy {

class LoginAttemptLimit;
class ZyLoginPool;
class ZyServerLogin;
class ZyServerScriptContext;
class ZyServerScriptContexts;
class ZyServerSessions;
class ZyServerSettings;
class ZyUDPConnection;
struct MessageHeader;

// The parts of the server that logins go through besides the login itself.
struct LoginRouting {
  ZyLoginPool& pool;
  LoginAttemptLimit& limit;
};

class ZyServerReader : public DatagramSink, public LoginJobSink {
 public:
  // Keeps references to the server's parts; the server owns them all.
  ZyServerReader(const ZyServerSettings& settings, ZyServerSessions& sessions,
                 ZyServerLogin& login, LoginRouting routing, ZyServerScriptContexts& contexts,
                 ZyUDPConnection& endpoint, Clock& clock);

  // Reads the datagram on the thread's own context, then removes silent
  // sessions when a sweep is due.
  void OnDatagram(MessageHandler& thread, std::span<const uint8_t> datagram,
                  const sockaddr_in& from) override;
  // On a login worker: checks the handed-over login and reads the rest of
  // its datagram on the worker's own context.
  void FinishLogin(ZyThread& worker, LoginJob& job) override;
  // The whole parse of one datagram on the caller's thread and `context`,
  // logins included, without the pool or the attempt limit (for tools that
  // drive the reader directly). Nothing happens before the server has
  // started.
  void ReadDatagram(ZyServerScriptContext& context, std::span<const uint8_t> datagram,
                    const sockaddr_in& from);

 private:
  // Where a login is checked: here, or handed to the pool when it needs a
  // hash (receive threads), or here after the attempt limit (workers).
  enum class LoginRoute { kInline, kToPool, kOnWorker };
  enum class LoginStep { kHere, kHandedOver, kRefused };
  struct ParseState {
    bool first = true;
    std::optional<uint32_t> replyUid;
  };
  struct MessageResult;

  void ReadMessages(ZyServerScriptContext& context, std::span<const uint8_t> datagram,
                    const sockaddr_in& from, ParseState state, LoginRoute route);
  MessageResult ReadMessage(ZyServerScriptContext& context, std::span<const uint8_t> rest,
                            const sockaddr_in& from, const ParseState& state, LoginRoute route);
  LoginStep RouteLogin(std::span<const uint8_t> rest, const sockaddr_in& from,
                       const ParseState& state, std::optional<uint32_t> sender_uid,
                       LoginRoute route);
  bool AttemptAllowed(const sockaddr_in& from);
  // The login's uid, written into the message; the header's uid when refused.
  uint32_t RunLogin(ZyServerScriptContext& context, const MessageHeader& header,
                    std::span<const uint8_t> message, const sockaddr_in& from,
                    std::optional<uint32_t>& reply_uid);
  void Acknowledge(const MessageHeader& header, uint32_t message_uid, const sockaddr_in& from);

  const ZyServerSettings& m_settings;
  ZyServerSessions& m_sessions;
  ZyServerLogin& m_login;
  LoginRouting m_routing;
  ZyServerScriptContexts& m_contexts;
  ZyUDPConnection& m_endpoint;
  Clock& m_clock;
};

}  // namespace zy
