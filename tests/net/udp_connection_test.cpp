// The UDP endpoint on loopback: binding, starting, whole datagrams handed
// to its sink, prompt shutdown of blocked receive threads, and re-opening
// in place.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "net/message_handler.hpp"
#include "net/test_peer.hpp"
#include "net/udp_connection.hpp"
#include "net/udp_sink.hpp"
#include "platform/text.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using testing::TestPeer;

// What an endpoint hands its sink: the size of every datagram, and the
// last one's bytes and sender.
class RecordingSink : public DatagramSink {
 public:
  // The endpoint calls this from its receive threads, possibly several at once, so every field is
  // updated under m_lock; m_sizes gathers every datagram while the other fields keep only the
  // latest one.
  void OnDatagram(MessageHandler&, std::span<const uint8_t> datagram,
                  const sockaddr_in& from) override {
    std::lock_guard<std::mutex> lock(m_lock);
    m_sizes.push_back(datagram.size());
    // Reads the byte just after the datagram's last byte, inside the endpoint's receive buffer;
    // LargestDatagramArrivesWhole expects it to be zero.
    m_terminated = datagram.data()[datagram.size()] == 0;
    m_last.assign(datagram.begin(), datagram.end());
    m_lastFrom = from;
  }
  // Each getter copies under the lock, so the test thread can poll while receive threads are still
  // recording.
  std::vector<size_t> Sizes() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sizes;
  }
  bool Terminated() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_terminated;
  }
  std::vector<uint8_t> Last() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_last;
  }
  sockaddr_in LastFrom() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastFrom;
  }

 private:
  // Mutable so the const getters can lock it.
  mutable std::mutex m_lock;
  std::vector<size_t> m_sizes;
  bool m_terminated = false;
  std::vector<uint8_t> m_last;
  sockaddr_in m_lastFrom{};
};

class UdpConnection : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, read back through BoundPort; threads is the
  // receive-thread count that Start needs to be at least 1.
  bool OpenLoopback(uint16_t port = 0, int threads = 2) {
    return connection.Open(u"127.0.0.1", port, 0, threads, 2048);
  }
  // Captures the log lines written during the test, for the Contains and AnyStartsWith checks.
  testing::CapturedLog log;
  // Starts at 1000 ms and moves only through Advance, so the reconnect test sets the 60-second
  // window to the millisecond.
  FakeClock clock{1000};
  RecordingSink received;
  // After its sink, so it stops before the sink goes.
  ZyUDPConnection connection{received, clock};
  // A separate loopback socket: its port is already taken for the bind-failure test, and it sends
  // the datagrams the endpoint receives.
  testing::UdpSink sink;
};

TEST_F(UdpConnection, OpenBindsAndLogs) {
  ASSERT_TRUE(OpenLoopback());
  EXPECT_TRUE(connection.Enabled());
  EXPECT_NE(connection.BoundPort(), 0);
  EXPECT_TRUE(log.Contains(u"Specific IP specified"));
  EXPECT_TRUE(log.Contains(u"UDP Connection Established, listening on port: " +
                           FormatInt(connection.BoundPort())));
  EXPECT_TRUE(log.AnyStartsWith(u"UDP Socket ID : "));
}

TEST_F(UdpConnection, BindToATakenPortFailsWithItsLine) {
  ZyUDPConnection other(received, clock);
  // The sink already holds this port on loopback, so the bind fails and the ip:port line is
  // logged.
  EXPECT_FALSE(other.Open(u"127.0.0.1", sink.Port(), 0, 1, 2048));
  EXPECT_TRUE(log.Contains(u"UDP Connection Failed to Bind to ip and port::127.0.0.1:" + FormatInt(sink.Port())));
  ZyUDPConnection any(received, clock);  // a given IP is kept for later opens: a fresh one
  // An empty IP selects INADDR_ANY, which the failure line shows as "All Available IPs".
  EXPECT_FALSE(any.Open(u"", sink.Port(), 0, 1, 2048));
  EXPECT_TRUE(log.Contains(u"INADDR_ANY specified"));
  EXPECT_TRUE(log.Contains(u"UDP Connection Failed to Bind to ip and port::All Available IPs:" +
                           FormatInt(sink.Port())));
  EXPECT_FALSE(other.Enabled());
}

TEST_F(UdpConnection, StartNeedsABoundSocketAndAThread) {
  // Before any Open the enabled check fails first; after binding with 0 threads, the same call
  // reaches the thread-count check instead.
  EXPECT_FALSE(connection.Start({}));
  EXPECT_TRUE(log.Contains(u"UDP Start() failed because connection was not enabled"));
  ASSERT_TRUE(OpenLoopback(0, 0));
  EXPECT_FALSE(connection.Start({}));
  EXPECT_TRUE(log.Contains(u"UDP Start() failed because m_threadCreateCount was < 1"));
}

// The endpoint owns no protocol: each datagram reaches the sink as it was
// sent, with the address it came from.
TEST_F(UdpConnection, SinkGetsEachDatagramWithItsSender) {
  ASSERT_TRUE(OpenLoopback(0, 1));
  ASSERT_TRUE(connection.Start({}));
  // The zero in the middle shows the datagram is not cut short at a zero byte.
  sink.SendTo(connection.BoundPort(), {7, 0, 9});
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return received.Sizes().size() == 1; }));
  EXPECT_EQ(received.Last(), (std::vector<uint8_t>{7, 0, 9}));
  const sockaddr_in from = received.LastFrom();
  // sockaddr_in holds port and address in network byte order, so both are converted before
  // comparing.
  EXPECT_EQ(ntohs(from.sin_port), sink.Port());
  EXPECT_EQ(ntohl(from.sin_addr.s_addr), INADDR_LOOPBACK);
}

// The receive buffer always holds the largest datagram, whatever the
// package size, and a zero byte follows the data.
TEST_F(UdpConnection, LargestDatagramArrivesWhole) {
  ASSERT_TRUE(OpenLoopback());
  ASSERT_TRUE(connection.Start({}));
  // 65507 bytes is the largest IPv4 UDP payload (65535 minus 20 bytes of IP header and 8 of UDP
  // header), far above the 2048 given to Open.
  sink.SendTo(connection.BoundPort(), std::vector<uint8_t>(65507, 0xEE));
  sink.SendTo(connection.BoundPort(), std::vector<uint8_t>(2048, 0xEE));
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return received.Sizes().size() == 2; }));
  auto sizes = received.Sizes();
  // Two receive threads may hand the datagrams over in either order, so the sizes are sorted
  // before comparing.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<size_t>{2048, 65507}));
  // Only the datagram recorded last sets this flag, whichever of the two that was.
  EXPECT_TRUE(received.Terminated());
}

TEST_F(UdpConnection, ShutdownEndsBlockedReceiveThreadsAtOnce) {
  ASSERT_TRUE(OpenLoopback(0, 4));
  ASSERT_TRUE(connection.Start({}));
  // Waiting until all four threads run means Shutdown must end threads that are blocked in receive
  // with no data coming.
  ASSERT_TRUE(TestPeer::WaitUntil([&] { return connection.RunningThreads() == 4; }));
  const auto start = std::chrono::steady_clock::now();
  connection.Shutdown();
  // No datagram arrives to wake the blocked threads, yet Shutdown must return within 400 ms.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
  EXPECT_EQ(connection.RunningThreads(), 0);
  // -1 shows the socket has been closed.
  EXPECT_EQ(connection.Socket(), -1);
}

TEST_F(UdpConnection, ReconnectAtMostOnceAMinuteOnTheSameDescriptor) {
  ASSERT_TRUE(OpenLoopback());
  const uint16_t port = connection.BoundPort();
  ASSERT_TRUE(connection.Open(u"127.0.0.1", port, 0, 2, 2048));  // a fixed port from now on
  ASSERT_TRUE(connection.Start({}));
  const int fd = connection.Socket();
  // The clock now reads 60999: one millisecond short of 60 seconds from when the connection set
  // its reconnect time, so Reconnect is refused; one more millisecond reaches exactly 60000 and is
  // allowed.
  clock.Advance(59999);
  EXPECT_FALSE(connection.Reconnect());
  EXPECT_TRUE(log.Contains(u"Reconnecting void because it was done less than 60 seconds ago"));
  clock.Advance(1);
  log.Clear();
  EXPECT_TRUE(connection.Reconnect());
  EXPECT_TRUE(log.Contains(u"Reconnecting"));
  // Re-opening in place works even though the old socket still holds the fixed port.
  EXPECT_TRUE(connection.Enabled()) << "the port was still held by the old socket";
  // Same descriptor number and same port after the reconnect, and datagrams still arrive.
  EXPECT_EQ(connection.Socket(), fd);
  EXPECT_EQ(connection.BoundPort(), port);
  sink.SendTo(port, {1, 2, 3});
  EXPECT_TRUE(TestPeer::WaitUntil([&] { return received.Sizes().size() == 1; }));
  // 30000 ms after a successful reconnect is inside the window again, so this one is refused.
  clock.Advance(30000);
  EXPECT_FALSE(connection.Reconnect());
}

TEST_F(UdpConnection, FailedSendReconnectsOnceAndRetries) {
  ASSERT_TRUE(OpenLoopback());
  const sockaddr_in nowhere = testing::UdpSink::Loopback(0);  // port 0 cannot be sent to
  // The two texts are log prefixes: the first is written when the send fails before reconnecting,
  // the second when the retry also fails.
  EXPECT_FALSE(connection.SendTo(nowhere, std::vector<uint8_t>(8, 0), u"SendTo 1 Reconnecting",
                                 u"SendTo 1 Failed after reconnect"));
  EXPECT_TRUE(log.AnyStartsWith(u"SendTo 1 Reconnecting error:WSA"));
  // The clock has not moved since Open, so the reconnect is refused inside the minute; the retry
  // still runs and fails, writing the second prefix.
  EXPECT_TRUE(log.Contains(u"Reconnecting void because it was done less than 60 seconds ago"));
  EXPECT_TRUE(log.AnyStartsWith(u"SendTo 1 Failed after reconnect error:WSA"));
}

}  // namespace
}  // namespace zy
