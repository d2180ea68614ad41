// Seed inputs of the server's datagram reader: what clients send, alone and
// packed together. The uid "UIDX" stands for the fuzz target's session.
#pragma once

#include <filesystem>

#include "fuzz/net_inputs.hpp"
#include "net/wire_fixture.hpp"

namespace zy::fuzz {

// The datagram target looks for this value with a 4-byte memcmp against its in-memory copy and
// overwrites each match with the session's uid. Seeds that carry it as their uid therefore reach
// the session, and any other four matching bytes in a payload are rewritten too.
constexpr uint32_t kSessionUidMark = 0x58444955;  // "UIDX"

// Writes the user and then the password as fixed fields of 24 UTF-16 units each, zero-filled and
// cut at 24. For example, "alice1" takes 6 units followed by 18 zeros, giving 48 units after the
// header.
inline std::vector<uint8_t> SeedLogin(uint32_t uid, std::u16string_view user,
                                      std::u16string_view password) {
  testing::WireFixture f;
  f.Header(uid, 101, 1);
  for (std::u16string_view field : {user, password}) {
    for (size_t i = 0; i < 24; ++i) f.U16(i < field.size() ? field[i] : 0);
  }
  return f.bytes;
}

// The length is written as the text's UTF-16 unit count. For example, "Log(a) RunCmd(Log(b))"
// gives 21, followed by that many units.
inline std::vector<uint8_t> SeedScript(uint32_t uid, uint8_t seq, std::u16string_view text) {
  return testing::WireFixture().Header(uid, 103, seq).U16(uint16_t(text.size())).U8(2).U8(0)
      .Units(text).bytes;
}

// login.bin and stranger.bin use uids other than the mark, so MarkSession leaves them alone.
// mixed.bin packs several messages into one datagram, the last one built by hand with single bytes
// instead of units.
inline void WriteServerSeeds(const std::filesystem::path& out) {
  using namespace zy::testing;
  const auto dir = out / "server_datagram";
  WriteNetSeed(dir / "login.bin", SeedLogin(0, u"alice1", u"secret1"));
  WriteNetSeed(dir / "script.bin", SeedScript(kSessionUidMark, 2, u"Log(a) RunCmd(Log(b))"));
  WriteNetSeed(dir / "mixed.bin",
               Concat({SeedScript(kSessionUidMark, 3, u"AddDynInt(i,1) SendCmdToClient(1,M,0,x)"),
                       Ack(kSessionUidMark, 1), KeepAlive(kSessionUidMark),
                       WireFixture().Header(kSessionUidMark, 103, 0).U16(3).U8(1).U8(0)
                           .U8('L').U8('o').U8('g').bytes}));
  WriteNetSeed(dir / "stranger.bin", SeedScript(12345, 0, u"Log(x)"));
}

}  // namespace zy::fuzz
