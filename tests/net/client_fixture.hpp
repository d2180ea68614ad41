// A client on a fake clock whose server is a UdpSink on loopback: tests feed
// it datagrams through its reader and read what it sends from the sink.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "net/client.hpp"
#include "net/udp_sink.hpp"
#include "net/wire_fixture.hpp"
#include "support/captured_log.hpp"

namespace zy::testing {

struct PostedText {
  std::u16string text;
  std::vector<uint8_t> payload;
};

class PostRecorder {
 public:
  NetCommandPoster Poster() {
    return [this](std::u16string_view text, std::span<const uint8_t> payload) {
      std::lock_guard<std::mutex> lock(m_lock);
      m_posted.push_back({std::u16string(text), {payload.begin(), payload.end()}});
    };
  }
  std::vector<PostedText> Posted() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_posted;
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const auto& p : Posted()) texts.push_back(p.text);
    return texts;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_posted.clear();
  }

 private:
  mutable std::mutex m_lock;
  std::vector<PostedText> m_posted;
};

class ClientFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kUid = 0x01020304;

  ClientSettings Settings() {
    ClientSettings s;
    s.serverIp = u"127.0.0.1";
    s.serverPort = server.Port();
    s.localIp = u"127.0.0.1";
    return s;
  }
  void Receive(const std::vector<uint8_t>& datagram) { client.ReadDatagram(datagram); }
  void LogIn(int32_t rate = 1500, int32_t size = 2048) { Receive(LoginReply(kUid, 1, rate, size)); }
  // The next datagram the client sends (empty when none comes).
  std::vector<uint8_t> Sent() { return server.Receive(1000).value_or(std::vector<uint8_t>{}); }

  CapturedLog log;
  FakeClock clock{100000};
  UdpSink server;
  PostRecorder posts;
  ZyClient client{u"c1", posts.Poster(), Settings(), clock};
};

}  // namespace zy::testing
