// A started server on loopback (one receive thread, fast password hashes)
// and test-side writers of what clients send. Clients are UdpSinks: a test
// sends a datagram and reads the reply. With one receive thread datagrams
// are handled in arrival order, so a keep-alive sent after a datagram that
// gets no answer shows, by its own reply, that the first one was handled.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/udp_sink.hpp"
#include "net/wire_fixture.hpp"
#include "server/server.hpp"
#include "support/captured_log.hpp"

namespace zy::testing {

// Client to server: 104 bytes, fields cut to 24 units and zero-padded.
inline std::vector<uint8_t> LoginRequest(uint32_t uid, uint8_t seq, std::u16string_view user,
                                         std::u16string_view password) {
  WireFixture f;
  f.Header(uid, 101, seq);
  for (std::u16string_view field : {user, password}) {
    for (size_t i = 0; i < 24; ++i) f.U16(i < field.size() ? field[i] : 0);
  }
  return f.bytes;
}

// Client to server: 12 + 2c bytes, no terminator.
inline std::vector<uint8_t> ClientScript(uint32_t uid, uint8_t seq, std::u16string_view text) {
  return WireFixture().Header(uid, 103, seq).U16(uint16_t(text.size())).U8(2).U8(0).Units(text).bytes;
}

inline uint32_t UidOf(const std::vector<uint8_t>& bytes, size_t at = 0) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

class ServerFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kRate = 20;

  void SetUp() override {
    server.Accounts().SetCost(PasswordHashCost::Minimum());
    ServerOpenSettings settings;
    settings.localIp = u"127.0.0.1";
    ASSERT_TRUE(server.OpenServer(settings));
    ASSERT_TRUE(server.StartServer(MacroTable{}));
  }

  uint16_t Port() { return server.BoundPort(); }
  // Sends and returns the answer (empty when none comes within 2 s).
  std::vector<uint8_t> Exchange(UdpSink& client, const std::vector<uint8_t>& datagram) {
    client.SendTo(Port(), datagram);
    return client.Receive(2000).value_or(std::vector<uint8_t>{});
  }
  // Logs in, acknowledges the login reply and returns its uid (0 when
  // refused).
  uint32_t LogIn(UdpSink& client, std::u16string_view user, std::u16string_view password) {
    const std::vector<uint8_t> reply = Exchange(client, LoginRequest(0, 1, user, password));
    if (reply.size() < 16 || reply[4] != 101) return 0;
    const uint32_t uid = UidOf(reply);
    EXPECT_EQ(Exchange(client, Ack(uid, reply[6])), KeepAlive(uid));
    return uid;
  }
  // True when the server still answers `client`'s session with a keep-alive.
  bool KeepsAlive(UdpSink& client, uint32_t uid) {
    return Exchange(client, KeepAlive(uid)) == KeepAlive(uid);
  }
  void SetTrigger(ServerTrigger trigger, std::u16string text) {
    server.SetTrigger(trigger, std::move(text));
  }

  CapturedLog log;
  FakeClock clock{50000};
  ZyServer server{u"srv", kRate, clock};
  UdpSink alice;
  UdpSink bob;
};

}  // namespace zy::testing
