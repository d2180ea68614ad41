// A loopback stand-in for the server side of the protocol: it logs a client
// in, acknowledges and records its scripts, and answers every datagram with
// one datagram of whatever it has queued (or a keep-alive), as the server
// does. Its bytes are written from the format's tables (wire_fixture.hpp),
// not by the client's code. A lossy mode drops, duplicates and reorders
// datagrams in both directions with a seeded generator. A peer without a
// thread of its own is run by its caller through Service(), as a benchmark
// runs both ends of a link on one thread.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace zy::testing {

struct PeerOptions {
  uint32_t uid = 0x00C0FFEE;
  int32_t rate = 20;
  int32_t packageSize = 2048;
  double drop = 0.0;       // each datagram, each direction
  double duplicate = 0.0;  // outgoing datagrams sent twice
  double reorder = 0.0;    // outgoing datagrams held back behind the next one
  uint32_t seed = 1;
  bool ownThread = true;  // false: the caller runs the peer through Service()
};

class TestPeer {
 public:
  explicit TestPeer(PeerOptions options = {});
  ~TestPeer();
  TestPeer(const TestPeer&) = delete;
  TestPeer& operator=(const TestPeer&) = delete;

  uint16_t Port() const { return m_port; }
  // Handles every datagram waiting on the socket, without blocking; returns
  // how many there were. Only for a peer without a thread of its own.
  int Service();
  // A silent peer reads and forgets every datagram.
  void SetSilent(bool silent) { m_silent = silent; }

  void QueueScript(const std::u16string& text, bool reliable);
  void QueueBinary(const std::string& name, const std::vector<uint8_t>& data);

  std::vector<std::u16string> Scripts() const;
  std::u16string LastUser() const;
  std::u16string LastPassword() const;
  int Logins() const;
  int Datagrams() const { return m_datagrams.load(); }
  size_t PendingReliable() const;

  // Polls `done` every few milliseconds, for at most `timeout_ms`.
  static bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 5000);

 private:
  struct Outgoing {
    uint8_t sequence;
    std::vector<uint8_t> bytes;
  };

  void Run();
  // One datagram read and handled; false when none was read.
  bool ReceiveOne(std::vector<uint8_t>& buffer, int flags);
  void Handle(const std::vector<uint8_t>& datagram, const sockaddr_in& from);
  size_t HandleMessage(const uint8_t* at, size_t rest);
  void Login(const uint8_t* at);
  bool IsNew(uint8_t sequence);
  void QueueReliable(std::vector<uint8_t> bytes);
  void Reply(const sockaddr_in& to);
  void Send(const std::vector<uint8_t>& datagram, const sockaddr_in& to);
  bool Chance(double p);

  PeerOptions m_options;
  int m_fd = -1;
  int m_wake = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_silent{false};
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_datagrams{0};
  mutable std::mutex m_lock;
  std::mt19937 m_random;
  uint32_t m_sessionUid = 0;
  uint8_t m_nextSequence = 1;
  std::deque<Outgoing> m_reliable;
  std::vector<std::vector<uint8_t>> m_unreliable;
  std::map<uint8_t, bool> m_seen;
  std::vector<std::u16string> m_scripts;
  std::u16string m_user, m_password;
  int m_logins = 0;
  std::optional<std::vector<uint8_t>> m_heldBack;
  std::vector<uint8_t> m_serviceBuffer;
  std::thread m_thread;
};

}  // namespace zy::testing
