// The messages client and server exchange: an 8-byte header (uid, type,
// sequence, a zero byte) and a body per type, placed back to back in a
// datagram. Builders for every message either side sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

enum MessageType : uint16_t {
  kMsgLogin = 101,        // request from the client, reply from the server
  kMsgBinaryBlock = 102,  // server to client
  kMsgScript = 103,
  kMsgAck = 104,
  kMsgKeepAlive = 106,
};

constexpr size_t kHeaderSize = 8;
constexpr size_t kLoginRequestSize = 104;
constexpr size_t kLoginReplySize = 16;
constexpr size_t kBinaryBlockHeaderSize = 24;
constexpr size_t kScriptHeaderSize = 12;
constexpr size_t kAckSize = 12;
constexpr size_t kKeepAliveSize = 8;
constexpr size_t kLoginFieldUnits = 24;
constexpr size_t kBinaryNameBytes = 12;  // 1..11 characters and a zero byte
constexpr size_t kMaxScriptUnits = 0xFFFF;
constexpr size_t kUidOffset = 0;
constexpr size_t kSequenceOffset = 6;

struct MessageHeader {
  uint32_t uid = 0;
  uint16_t type = 0;
  uint8_t sequence = 0;
};

// The header at the start of `bytes`; nullopt when fewer than 8 bytes.
std::optional<MessageHeader> ReadHeader(std::span<const uint8_t> bytes);
void WriteHeader(uint8_t* at, uint32_t uid, uint16_t type, uint8_t sequence);

// Client to server.
std::vector<uint8_t> BuildLoginRequest(uint32_t uid, std::u16string_view user,
                                       std::u16string_view password);
// 12 + 2c bytes, no terminator; empty when the text has more than 65535 units.
std::vector<uint8_t> BuildClientScript(uint32_t uid, std::u16string_view text);

// Server to client.
std::vector<uint8_t> BuildLoginReply(uint32_t uid, uint8_t sequence, int32_t rate_ms,
                                     int32_t package_size);
// 14 + 2c bytes with one zero unit after the text; uid 0.
std::vector<uint8_t> BuildServerScript(std::u16string_view text);
// The name is cut to 11 characters.
std::vector<uint8_t> BuildBinaryBlock(uint32_t uid, std::string_view name,
                                      std::span<const uint8_t> data);

// Both directions.
std::vector<uint8_t> BuildAck(uint32_t uid, uint8_t acknowledged);
std::vector<uint8_t> BuildKeepAlive(uint32_t uid);

}  // namespace zy
