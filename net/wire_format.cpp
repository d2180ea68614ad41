// Message builders of the wire format.
#include "net/wire_format.hpp"

#include <algorithm>

#include "net/wire_bytes.hpp"

namespace zy {
namespace {

// Each unit takes two bytes, written by wire::PutU16. No terminator is written, so the caller's
// buffer must already be zeroed and long enough.
void PutUnits(uint8_t* at, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) wire::PutU16(at + 2 * i, text[i]);
}

// Cut to 24 units and zero-padded: a text of exactly 24 units has no terminator.
void PutLoginField(uint8_t* at, std::u16string_view text) {
  // 24 units take 48 bytes, so the user field fills bytes 8 to 55 and the password fills 56 to
  // 103, ending at kLoginRequestSize (104).
  PutUnits(at, text.substr(0, kLoginFieldUnits));
}

std::vector<uint8_t> ScriptMessage(uint32_t uid, std::u16string_view text, size_t tail_units) {
  // This limit keeps the unit count within the 16-bit length field written at byte 8.
  if (text.size() > kMaxScriptUnits) return {};
  // Header, then text, then tail units. Text of 5 units with a tail of 1 gives 12 + 2 × 6 = 24
  // bytes, and the tail unit stays zero.
  std::vector<uint8_t> bytes(kScriptHeaderSize + 2 * (text.size() + tail_units), 0);
  WriteHeader(bytes.data(), uid, kMsgScript, 0);
  wire::PutU16(bytes.data() + 8, static_cast<uint16_t>(text.size()));
  bytes[10] = 2;
  PutUnits(bytes.data() + kScriptHeaderSize, text);
  return bytes;
}

}  // namespace

std::optional<MessageHeader> ReadHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  // Byte 7 is not read, and nothing checks the type against MessageType.
  return MessageHeader{wire::GetU32(bytes.data()), wire::GetU16(bytes.data() + 4), bytes[6]};
}

void WriteHeader(uint8_t* at, uint32_t uid, uint16_t type, uint8_t sequence) {
  wire::PutU32(at, uid);
  wire::PutU16(at + 4, type);
  // Byte 7 is always written as zero.
  at[6] = sequence;
  at[7] = 0;
}

std::vector<uint8_t> BuildLoginRequest(uint32_t uid, std::u16string_view user,
                                       std::u16string_view password) {
  std::vector<uint8_t> bytes(kLoginRequestSize, 0);
  WriteHeader(bytes.data(), uid, kMsgLogin, 0);
  PutLoginField(bytes.data() + 8, user);
  PutLoginField(bytes.data() + 56, password);
  return bytes;
}

std::vector<uint8_t> BuildClientScript(uint32_t uid, std::u16string_view text) {
  return ScriptMessage(uid, text, 0);
}

std::vector<uint8_t> BuildLoginReply(uint32_t uid, uint8_t sequence, int32_t rate_ms,
                                     int32_t package_size) {
  std::vector<uint8_t> bytes(kLoginReplySize, 0);
  WriteHeader(bytes.data(), uid, kMsgLogin, sequence);
  // The signed values are stored as their 32-bit patterns; for example, a rate of -1 is written as
  // 0xFFFFFFFF.
  wire::PutU32(bytes.data() + 8, static_cast<uint32_t>(rate_ms));
  wire::PutU32(bytes.data() + 12, static_cast<uint32_t>(package_size));
  return bytes;
}

std::vector<uint8_t> BuildServerScript(std::u16string_view text) {
  return ScriptMessage(0, text, 1);
}

std::vector<uint8_t> BuildBinaryBlock(uint32_t uid, std::string_view name,
                                      std::span<const uint8_t> data) {
  std::vector<uint8_t> bytes(kBinaryBlockHeaderSize + data.size(), 0);
  WriteHeader(bytes.data(), uid, kMsgBinaryBlock, 0);
  // At most 11 name bytes are copied into bytes 8 to 19, so byte 19 always stays zero. Bytes 20 to
  // 23 hold the data size, and the data starts at byte 24.
  const std::string_view cut = name.substr(0, kBinaryNameBytes - 1);
  std::copy(cut.begin(), cut.end(), bytes.begin() + 8);
  wire::PutU32(bytes.data() + 20, static_cast<uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), bytes.begin() + kBinaryBlockHeaderSize);
  return bytes;
}

std::vector<uint8_t> BuildAck(uint32_t uid, uint8_t acknowledged) {
  std::vector<uint8_t> bytes(kAckSize, 0);
  WriteHeader(bytes.data(), uid, kMsgAck, 0);
  // Bytes 9 to 11 stay zero, filling the 12-byte kAckSize.
  bytes[8] = acknowledged;
  return bytes;
}

// Just the 8-byte header with sequence 0.
std::vector<uint8_t> BuildKeepAlive(uint32_t uid) {
  std::vector<uint8_t> bytes(kKeepAliveSize, 0);
  WriteHeader(bytes.data(), uid, kMsgKeepAlive, 0);
  return bytes;
}

}  // namespace zy
