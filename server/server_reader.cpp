// The server's datagram reader. A message is looked at in this order: its
// header (the loop guarantees 8 bytes), whether its uid has a session and
// the sender is that session's address, then its full length, and only
// then its body and the duplicate filter, so a cut-short message is never
// half read and a stranger's message never touches a session. A login
// handed to the pool takes the rest of its datagram along, so the replies
// of one datagram keep their order whichever thread finishes it.
#include "server/server_reader.hpp"

#include "net/ipv4_address.hpp"
#include "net/message_handler.hpp"
#include "net/wire_bytes.hpp"
#include "net/wire_format.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/direct_send.hpp"
#include "server/login_attempt_limit.hpp"
#include "server/login_pool.hpp"
#include "server/server_login.hpp"
#include "server/server_script_context.hpp"
#include "server/server_script_contexts.hpp"
#include "server/server_sessions.hpp"
#include "server/server_settings.hpp"

namespace zy {
namespace {

enum class LengthProblem { kNone, kUnknownType, kBadWidth, kCutShort };

struct Length {
  size_t bytes = 0;
  LengthProblem problem = LengthProblem::kNone;
};

// The script message from a client has no terminator: 12 + c*w bytes.
Length MessageLength(std::span<const uint8_t> rest, uint16_t type) {
  size_t length = 0;
  switch (type) {
    case kMsgLogin: length = kLoginRequestSize; break;
    case kMsgAck: length = kAckSize; break;
    case kMsgKeepAlive: length = kKeepAliveSize; break;
    case kMsgScript: {
      if (rest.size() < kScriptHeaderSize) return {0, LengthProblem::kCutShort};
      const uint8_t width = rest[10];
      if (width != 1 && width != 2) return {width, LengthProblem::kBadWidth};
      length = kScriptHeaderSize + size_t{wire::GetU16(rest.data() + 8)} * width;
      break;
    }
    default: return {0, LengthProblem::kUnknownType};
  }
  if (length > rest.size()) return {0, LengthProblem::kCutShort};
  return {length, LengthProblem::kNone};
}

void LogLengthProblem(const Length& length, uint16_t type) {
  switch (length.problem) {
    case LengthProblem::kUnknownType: LogLine(u"*******SERVER INDEXING ERROR ON PARSE"); break;
    case LengthProblem::kBadWidth:
      LogLineNumber(u"SERVER script message with an unknown character width, skipped:",
                    static_cast<long long>(length.bytes));
      break;
    case LengthProblem::kCutShort:
      LogLineNumber(u"SERVER message cut short, rest of datagram ignored, type", type);
      break;
    case LengthProblem::kNone: break;
  }
}

std::u16string ScriptText(std::span<const uint8_t> message) {
  const size_t count = wire::GetU16(message.data() + 8);
  const uint8_t width = message[10];
  const uint8_t* at = message.data() + kScriptHeaderSize;
  std::u16string text(count, u'\0');
  for (size_t i = 0; i < count; ++i) {
    text[i] = width == 2 ? static_cast<char16_t>(wire::GetU16(at + 2 * i)) : at[i];
  }
  return text;
}

std::u16string Endpoint(const sockaddr_in& address) {
  return DottedAddress(address) + u":" + FormatInt(ntohs(address.sin_port));
}

}  // namespace

struct ZyServerReader::MessageResult {
  size_t length = 0;  // 0: the rest of the datagram is ignored
  // The uid whose session answers the datagram, when this message may
  // choose it: the sender's own session, or the session a login made.
  std::optional<uint32_t> replyUid;
  bool handedOver = false;  // a login worker reads the rest of the datagram
};

ZyServerReader::ZyServerReader(const ZyServerSettings& settings, ZyServerSessions& sessions,
                               ZyServerLogin& login, LoginRouting routing,
                               ZyServerScriptContexts& contexts, ZyUDPConnection& endpoint,
                               Clock& clock)
    : m_settings(settings),
      m_sessions(sessions),
      m_login(login),
      m_routing(routing),
      m_contexts(contexts),
      m_endpoint(endpoint),
      m_clock(clock) {}

void ZyServerReader::OnDatagram(MessageHandler& thread, std::span<const uint8_t> datagram,
                                const sockaddr_in& from) {
  ReadMessages(m_contexts.ForThread(thread), datagram, from, ParseState{}, LoginRoute::kToPool);
  m_sessions.SweepWhenDue();
}

void ZyServerReader::ReadDatagram(ZyServerScriptContext& context,
                                  std::span<const uint8_t> datagram, const sockaddr_in& from) {
  ReadMessages(context, datagram, from, ParseState{}, LoginRoute::kInline);
}

// The login was admitted on the receive thread (session, length and
// duplicate checks), so it picks up where ReadMessage left it.
void ZyServerReader::FinishLogin(ZyThread& worker, LoginJob& job) {
  ZyServerScriptContext& context = m_contexts.ForThread(worker);
  const std::span<const uint8_t> bytes = job.datagram;
  const MessageHeader header = *ReadHeader(bytes);
  std::optional<uint32_t> reply_uid = job.senderUid;
  const uint32_t message_uid =
      RunLogin(context, header, bytes.first(kLoginRequestSize), job.from, reply_uid);
  Acknowledge(header, message_uid, job.from);
  ParseState state{false, job.first ? reply_uid : job.replyUid};
  ReadMessages(context, bytes.subspan(kLoginRequestSize), job.from, state, LoginRoute::kOnWorker);
}

void ZyServerReader::ReadMessages(ZyServerScriptContext& context,
                                  std::span<const uint8_t> datagram, const sockaddr_in& from,
                                  ParseState state, LoginRoute route) {
  if (!m_sessions.Built()) return;
  size_t offset = 0;
  while (offset + kHeaderSize <= datagram.size()) {
    const MessageResult result =
        ReadMessage(context, datagram.subspan(offset), from, state, route);
    if (result.handedOver) return;
    if (state.first) state.replyUid = result.replyUid;
    state.first = false;
    if (result.length == 0) break;
    offset += result.length;
  }
  if (state.replyUid) m_sessions.FlushSession(*state.replyUid);
}

ZyServerReader::MessageResult ZyServerReader::ReadMessage(ZyServerScriptContext& context,
                                                          std::span<const uint8_t> rest,
                                                          const sockaddr_in& from,
                                                          const ParseState& state,
                                                          LoginRoute route) {
  const MessageHeader header = *ReadHeader(rest);
  bool has_session = false;
  bool from_owner = false;
  {
    ZyLockedSession session = m_sessions.FindSession(header.uid);
    has_session = static_cast<bool>(session);
    from_owner = has_session && SameEndpoint(session->address, from);
  }
  if (header.type != kMsgLogin) {
    if (!has_session) {
      SendScriptTo(m_endpoint, from, m_settings.Trigger(ServerTrigger::kInvalidUid));
      return {};
    }
    if (!from_owner) {
      LogLinePair(u"SERVER message refused, the sender is not the session's address",
                  Endpoint(from));
      return {};
    }
  }
  const std::optional<uint32_t> own_uid = from_owner ? std::optional(header.uid) : std::nullopt;
  const Length length = MessageLength(rest, header.type);
  if (length.problem != LengthProblem::kNone) {
    LogLengthProblem(length, header.type);
    return {0, own_uid};
  }
  const std::span<const uint8_t> message = rest.first(length.bytes);

  // A login from elsewhere carrying a session's uid never touches that session.
  bool is_new = true;
  if (from_owner) {
    ZyLockedSession session = m_sessions.FindSession(header.uid);
    if (session) {
      session->lastHeard = m_clock.NowMs();
      is_new = session->recentGuarenteedMsgs.IsNew(header);
      if (!is_new && header.sequence != 0 && !session->local) {
        session->nonGuarenteedOutBox.Queue(BuildAck(session->uid, header.sequence), false);
      }
    }
  }

  MessageResult result{length.bytes, own_uid};
  uint32_t message_uid = header.uid;
  switch (header.type) {
    case kMsgLogin:
      if (!is_new) break;
      switch (RouteLogin(rest, from, state, own_uid, route)) {
        case LoginStep::kHandedOver: return {0, std::nullopt, true};
        case LoginStep::kRefused: break;
        case LoginStep::kHere:
          message_uid = RunLogin(context, header, message, from, result.replyUid);
          break;
      }
      break;
    case kMsgScript:
      if (is_new) context.ProcessClientScript(header.uid, ScriptText(message));
      break;
    case kMsgAck:
      if (ZyLockedSession session = m_sessions.FindSession(header.uid)) {
        session->guarenteedOutBox.RemoveSequence(message[8]);
      }
      break;
    default: break;  // keep-alive
  }
  if (is_new) Acknowledge(header, message_uid, from);
  return result;
}

// A refused login is answered as any refused login is: its acknowledgement,
// with no session made.
ZyServerReader::LoginStep ZyServerReader::RouteLogin(std::span<const uint8_t> rest,
                                                     const sockaddr_in& from,
                                                     const ParseState& state,
                                                     std::optional<uint32_t> sender_uid,
                                                     LoginRoute route) {
  if (route == LoginRoute::kInline) return LoginStep::kHere;
  if (!AttemptAllowed(from)) return LoginStep::kRefused;
  const std::span<const uint8_t> message = rest.first(kLoginRequestSize);
  if (route == LoginRoute::kOnWorker || !m_login.NeedsHash(message)) return LoginStep::kHere;
  LoginJob job{std::vector<uint8_t>(rest.begin(), rest.end()), kLoginRequestSize, from,
               state.first, state.replyUid, sender_uid};
  switch (m_routing.pool.Submit(std::move(job))) {
    case ZyLoginPool::Queued::kYes: return LoginStep::kHandedOver;
    case ZyLoginPool::Queued::kFull:
      LogLinePair(u"Login refused, server busy", ZyServerLogin::PrintableUserName(message));
      break;
    case ZyLoginPool::Queued::kStopped:
      LogLinePair(u"Login refused, server stopping", ZyServerLogin::PrintableUserName(message));
      break;
    case ZyLoginPool::Queued::kAlreadyQueued:
      break;  // a resend: acknowledged, and answered by the login under way
  }
  return LoginStep::kRefused;
}

bool ZyServerReader::AttemptAllowed(const sockaddr_in& from) {
  switch (m_routing.limit.Attempt(from.sin_addr.s_addr)) {
    case LoginAttemptLimit::Verdict::kAllowed: return true;
    case LoginAttemptLimit::Verdict::kRefusedFirst:
      LogLinePair(u"Login refused, too many attempts from", DottedAddress(from));
      return false;
    case LoginAttemptLimit::Verdict::kRefused: return false;
  }
  return false;
}

uint32_t ZyServerReader::RunLogin(ZyServerScriptContext& context, const MessageHeader& header,
                                  std::span<const uint8_t> message, const sockaddr_in& from,
                                  std::optional<uint32_t>& reply_uid) {
  const std::optional<uint32_t> uid = m_login.Login(context, message, from);
  if (!uid) return header.uid;
  reply_uid = *uid;
  return *uid;
}

// Only for a new message with a sequence number: into the session's
// unreliable list when the sender owns it, straight back otherwise.
void ZyServerReader::Acknowledge(const MessageHeader& header, uint32_t message_uid,
                                 const sockaddr_in& from) {
  if (header.sequence == 0) return;
  std::vector<uint8_t> ack = BuildAck(message_uid, header.sequence);
  ZyLockedSession session =
      message_uid != 0 ? m_sessions.FindSession(message_uid) : ZyLockedSession();
  if (session && SameEndpoint(session->address, from)) {
    if (!session->local) session->nonGuarenteedOutBox.Queue(std::move(ack), false);
  } else {
    SendDirect(m_endpoint, from, ack);
  }
}

}  // namespace zy
