// ZyClient: one named connection of the engine to a server. Scripts start
// it with a user name and a password; a worker thread sends one datagram
// per communication cycle (the cycle follows the measured round trip within
// bounds the server sets at login); everything the server sends reaches the
// main thread only as queued command text. The client owns its UDP
// endpoint and is the sink of what the endpoint receives.
#pragma once

#include <netinet/in.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/datagram_sink.hpp"
#include "net/duplicate_filter.hpp"
#include "net/message_list.hpp"
#include "net/udp_connection.hpp"

namespace zy {

class ZyClientWorker;

// Queues command text (and an optional binary payload) for the main thread.
using NetCommandPoster =
    std::function<void(std::u16string_view text, std::span<const uint8_t> payload)>;

struct ClientSettings {
  uint16_t localPort = 0;
  uint16_t serverPort = 0;
  int receiveThreads = 1;
  int packageSize = ZyUDPConnection::kDefaultPackageSize;
  std::u16string serverIp;
  std::u16string localIp;
  uint32_t connectTimeoutMs = 5000;
};

class ZyClient : public DatagramSink {
 public:
  static constexpr uint32_t kInitialRate = 1500;
  static constexpr uint32_t kInitialPing = 999;
  static constexpr uint32_t kMinBaseRate = 10;
  static constexpr size_t kRoundTripSamples = 5;

  // Binds the socket at once; a client whose bind fails still exists and
  // logs "Error:Client cannot connect:" (StartClient then fails).
  ZyClient(std::u16string name, NetCommandPoster poster, const ClientSettings& settings,
           Clock& clock = ProcessClock());
  ~ZyClient() override;

  bool StartClient(std::u16string_view user, std::u16string_view password);
  bool SendLogin(std::u16string_view user, std::u16string_view password);
  bool SendScript(std::u16string_view text, bool reliable);
  // One send cycle (the worker's step).
  void SendCycle();
  // A cycle run by a script; the worker then stays quiet for two rates.
  void ManualSendCycle();
  // The worker's step: a cycle unless a manual one ran lately. Returns the
  // time to wait before the next step.
  uint32_t WorkerStep();
  void ResetLastReceive();

  // Datagrams from anyone but the server are dropped. A datagram that
  // held reliable messages is answered at once, from the receive thread:
  // its acknowledgements do not wait for the worker's next cycle.
  void OnDatagram(MessageHandler& thread, std::span<const uint8_t> datagram,
                  const sockaddr_in& from) override;
  // The parse of one datagram that came from the server; true when it
  // queued an acknowledgement.
  bool ReadDatagram(std::span<const uint8_t> datagram);
  // The rate measurement made for every datagram received.
  void OnReceive();
  void SetBaseRate(int32_t ms);
  void SetPackageSize(int32_t bytes);

  void SetConnectTimeoutScript(std::u16string text);
  void SetInterruptionScript(std::u16string text);
  void SetInterruptionEndScript(std::u16string text);

  const std::u16string& Name() const { return m_endpoint.Name(); }
  bool Enabled() const { return m_endpoint.Enabled(); }
  ZyUDPConnection& Endpoint() { return m_endpoint; }
  uint32_t Uid() const { return m_uid.load(); }
  bool HasServerAddress() const { return m_serverAddress.has_value(); }
  uint32_t LastCommDuration() const;
  uint32_t Ping() const;
  uint32_t CommRate() const;
  uint32_t BaseRate() const;
  uint32_t TimeoutUnit() const;
  int32_t TimeTillSend() const;
  int32_t ClientPackageSize() const;

  ZyMessageList& ReliableOut() { return m_guarenteedOutBox; }
  ZyMessageList& UnreliableOut() { return m_nonGuarenteedOutBox; }
  ZyDuplicateFilter& RecentReliable() { return m_recentGuarenteedMsgs; }

 private:
  void Post(std::u16string_view text, std::span<const uint8_t> payload = {});
  void CheckConnectionScripts(uint32_t elapsed);
  void SendKeepAlive();
  // Sends what is queued, as a cycle packs it; false when nothing was.
  bool SendQueued(uint32_t now);
  // The reader's steps; each returns the length of the message at the
  // start of `rest`, or nullopt when the rest of the datagram is ignored.
  std::optional<size_t> ReadMessage(std::span<const uint8_t> rest, const MessageHeader& header);
  std::optional<size_t> ReadBinaryBlock(std::span<const uint8_t> rest);
  std::optional<size_t> MessageLength(std::span<const uint8_t> rest, uint16_t type) const;

  NetCommandPoster m_poster;
  Clock& m_clock;
  std::u16string m_serverIp;
  std::optional<sockaddr_in> m_serverAddress;
  std::atomic<uint32_t> m_uid{0};
  ZyMessageList m_guarenteedOutBox;
  ZyMessageList m_nonGuarenteedOutBox;
  ZyDuplicateFilter m_recentGuarenteedMsgs;

  // Timing lock: every field below. Re-entrant by design: ReadDatagram
  // holds it for the whole datagram and calls the accessors that take it.
  mutable std::recursive_mutex m_timingLock;
  std::vector<uint8_t> m_sendBuffer;
  int32_t m_packageSize;
  uint32_t m_connectTimeout;
  bool m_heard = false;
  uint32_t m_lastCommDuration = 0;
  std::u16string m_connectTimeoutScript;
  std::u16string m_interruptionScript;
  std::u16string m_interruptionEndScript;
  bool m_interrupted = false;
  uint32_t m_commRate = kInitialRate;
  uint32_t m_ping = kInitialPing;
  uint32_t m_timeoutUnit = 10 * kInitialRate;
  uint32_t m_baseRate = kInitialRate;
  std::array<uint32_t, kRoundTripSamples> m_samples;
  size_t m_sampleIndex = 0;
  uint32_t m_lastSend;
  uint32_t m_lastManualCycle;
  uint32_t m_lastCycle;
  uint32_t m_lastReceive;

  // Made with the client and never replaced: receive threads nudge it.
  const std::unique_ptr<ZyClientWorker> m_worker;
  // Last, so it goes first: no receive thread outlives what it reads into.
  ZyUDPConnection m_endpoint;
};

}  // namespace zy
