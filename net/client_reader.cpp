// The client's datagram reader. Every message's full length is checked
// before any of its fields is read, and before the duplicate filter hears
// of it, so a cut-off message is neither half read nor remembered as seen.
#include <algorithm>

#include "net/client.hpp"
#include "net/ipv4_address.hpp"
#include "net/wire_bytes.hpp"
#include "net/wire_format.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "platform/thread.hpp"

namespace zy {
namespace {

bool IsNameCharacter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The block's target name goes into command text, so it may hold only
// letters, digits and "_": 1..11 of them and a zero byte.
std::optional<std::u16string> BinaryBlockName(const uint8_t* field) {
  std::u16string name;
  for (size_t i = 0; i < kBinaryNameBytes; ++i) {
    if (field[i] == 0) break;
    if (!IsNameCharacter(field[i]) || i == kBinaryNameBytes - 1) return std::nullopt;
    name += static_cast<char16_t>(field[i]);
  }
  if (name.empty()) return std::nullopt;
  return name;
}

std::u16string PrintableName(const uint8_t* field) {
  std::u16string text;
  for (size_t i = 0; i < kBinaryNameBytes && field[i] != 0; ++i) {
    text += field[i] >= 0x20 && field[i] < 0x7F ? static_cast<char16_t>(field[i]) : u'?';
  }
  return text;
}

std::u16string ScriptText(const uint8_t* at, size_t count, uint8_t width) {
  std::u16string text(count, u'\0');
  for (size_t i = 0; i < count; ++i) {
    text[i] = width == 2 ? static_cast<char16_t>(wire::GetU16(at + 2 * i)) : at[i];
  }
  return text;
}

}  // namespace

void ZyClient::OnDatagram(MessageHandler&, std::span<const uint8_t> datagram,
                          const sockaddr_in& from) {
  // The socket is connected to the server; this holds after a re-open too.
  if (!m_serverAddress || !SameEndpoint(from, *m_serverAddress)) return;
  // The answer goes out under the same hold of the timing lock as the read:
  // no cycle runs between them.
  CriticalSectionLock cycle_lock(m_timingLock);
  if (ReadDatagram(datagram)) SendQueued(m_clock.NowMs());
}

// A datagram is read whole before any send cycle runs: a login reply wakes
// the worker, and a cycle between the reply and the acknowledgement behind
// it in the same datagram would send the answered login request again (the
// server would then start another session). Lock order stays timing lock,
// then the list locks.
bool ZyClient::ReadDatagram(std::span<const uint8_t> datagram) {
  CriticalSectionLock cycle_lock(m_timingLock);
  OnReceive();
  bool acknowledged = false;
  size_t offset = 0;
  while (offset + kHeaderSize <= datagram.size()) {
    const std::span<const uint8_t> rest = datagram.subspan(offset);
    const MessageHeader header = *ReadHeader(rest);
    const std::optional<size_t> length = ReadMessage(rest, header);
    if (!length) break;
    offset += *length;
    // Duplicates are acknowledged too, so a lost acknowledgement is replaced.
    const uint32_t uid = Uid();
    if (header.sequence != 0 && uid != 0) {
      acknowledged |= m_nonGuarenteedOutBox.Queue(BuildAck(uid, header.sequence), false);
    }
  }
  return acknowledged;
}

std::optional<size_t> ZyClient::ReadMessage(std::span<const uint8_t> rest,
                                            const MessageHeader& header) {
  const std::optional<size_t> length = MessageLength(rest, header.type);
  if (!length) return std::nullopt;
  const bool is_new = m_recentGuarenteedMsgs.IsNew(header);
  switch (header.type) {
    case kMsgLogin:
      if (is_new) {
        m_uid = header.uid;
        LogLinePair(u"Authentication complete, starting client thread:", Name());
        SetBaseRate(wire::GetI32(rest.data() + 8));
        SetPackageSize(wire::GetI32(rest.data() + 12));
      }
      return length;
    case kMsgBinaryBlock:
      return ReadBinaryBlock(rest);  // handled whether or not it is a duplicate
    case kMsgScript:
      if (is_new) {
        Post(ScriptText(rest.data() + kScriptHeaderSize, wire::GetU16(rest.data() + 8), rest[10]));
      }
      return length;
    case kMsgAck:
      if (is_new) m_guarenteedOutBox.RemoveSequence(rest[8]);
      return length;
    default:  // keep-alive
      return length;
  }
}

// The length of the message at the start of `rest`, or nullopt (logged)
// when the rest of the datagram cannot be read.
std::optional<size_t> ZyClient::MessageLength(std::span<const uint8_t> rest, uint16_t type) const {
  size_t length = 0;
  switch (type) {
    case kMsgLogin: length = kLoginReplySize; break;
    case kMsgAck: length = kAckSize; break;
    case kMsgKeepAlive: length = kKeepAliveSize; break;
    case kMsgBinaryBlock: {
      if (rest.size() < kBinaryBlockHeaderSize) break;
      const int32_t n = wire::GetI32(rest.data() + 20);
      if (n < 0 || static_cast<size_t>(n) > rest.size() - kBinaryBlockHeaderSize) {
        LogLine(u"ZY_BYTES Binary packet overrun protection, skip processing");
        return std::nullopt;
      }
      length = kBinaryBlockHeaderSize + static_cast<size_t>(n);
      break;
    }
    case kMsgScript: {
      if (rest.size() < kScriptHeaderSize) break;
      const size_t count = wire::GetU16(rest.data() + 8);
      const uint8_t width = rest[10];
      if (width != 1 && width != 2) {
        LogLineNumber(u"CLIENT script message with an unknown character width, skipped:", width);
        return std::nullopt;
      }
      length = kScriptHeaderSize + count * width + width;  // the server's terminator
      break;
    }
    default:
      LogLine(u"*******CLIENT INDEXING ERROR ON PARSE");
      return std::nullopt;
  }
  if (length == 0 || length > rest.size()) {
    LogLineNumber(u"CLIENT message cut short, rest of datagram ignored, type", type);
    return std::nullopt;
  }
  return length;
}

std::optional<size_t> ZyClient::ReadBinaryBlock(std::span<const uint8_t> rest) {
  const size_t n = wire::GetU32(rest.data() + 20);
  const std::optional<std::u16string> name = BinaryBlockName(rest.data() + 8);
  if (!name) {
    LogLinePair(u"ZY_BYTES Binary block name refused:", PrintableName(rest.data() + 8));
    return kBinaryBlockHeaderSize + n;
  }
  Post(u"AddBinary(" + *name + u")", rest.subspan(kBinaryBlockHeaderSize, n));
  return kBinaryBlockHeaderSize + n;
}

}  // namespace zy
