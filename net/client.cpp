// The client's life: construction and binding, start and login, queued
// scripts, the send cycle and the round-trip measurement.
#include "net/client.hpp"

#include <algorithm>

#include "net/client_worker.hpp"
#include "net/ipv4_address.hpp"
#include "net/send_package.hpp"
#include "net/wire_format.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "platform/thread.hpp"

namespace zy {
namespace {

// A manual cycle that the worker never has to wait for at start-up.
constexpr uint32_t kManualCycleHeadStart = 225000;

// This clamps to UINT32_MAX when narrowing, instead of letting the upper bits drop.
uint32_t Saturated(uint64_t value) {
  return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
}

}  // namespace

ZyClient::ZyClient(std::u16string name, NetCommandPoster poster, const ClientSettings& settings,
                   Clock& clock)
    : m_poster(std::move(poster)),
      m_clock(clock),
      m_serverIp(settings.serverIp),
      m_guarenteedOutBox(clock),
      m_nonGuarenteedOutBox(clock),
      m_recentGuarenteedMsgs(clock),
      m_packageSize(ClampPackageSize(settings.packageSize)),
      m_connectTimeout(settings.connectTimeoutMs),
      m_worker(std::make_unique<ZyClientWorker>(*this)),
      m_endpoint(*this, clock, std::move(name)) {
  // The settings' size is compared with the clamped one only to log the change. The client goes on
  // with the clamped size.
  if (m_packageSize != settings.packageSize) {
    LogLinePair(u"ConnectToServer package size out of range, clamped:", FormatInt(m_packageSize));
  }
  const uint32_t now = clock.NowMs();
  m_samples.fill(kInitialRate);
  m_lastSend = m_lastCycle = m_lastReceive = now;
  // Setting the manual-cycle time 225000 ms in the past makes WorkerStep's "more than two rates
  // since the last manual cycle" test pass from the first step. At the initial rate of 1500 ms the
  // test needs only 3000 ms, and the head start covers any rate up to 112500 ms.
  m_lastManualCycle = now - kManualCycleHeadStart;
  m_sendBuffer.resize(static_cast<size_t>(m_packageSize));
  const bool opened = m_endpoint.Open(settings.localIp, settings.localPort, settings.serverPort,
                           settings.receiveThreads, m_packageSize);
  // The address is parsed even when the open failed. The IP-format line is logged only when the
  // socket did open, so a bind failure is not reported twice.
  m_serverAddress = ParseIpv4(settings.serverIp, settings.serverPort);
  if (!opened || !m_serverAddress) {
    if (opened) LogLinePair(u"Client server IP is not a dotted IPv4 address:", m_serverIp);
    LogLinePair(u"Error:Client cannot connect:", Name());
    m_serverAddress.reset();
    m_endpoint.Shutdown();  // no usable socket: StartClient will refuse
    return;
  }
  // Only the server's datagrams reach the socket.
  m_endpoint.ConnectTo(*m_serverAddress);
}

// The worker stops before the endpoint shuts, so no step is left sending through a socket that is
// being closed.
ZyClient::~ZyClient() {
  m_worker->Stop();
  m_endpoint.Shutdown();
}

void ZyClient::Post(std::u16string_view text, std::span<const uint8_t> payload) {
  // Empty texts are dropped, so connection scripts that were never set post nothing.
  if (m_poster && !text.empty()) m_poster(text, payload);
}

bool ZyClient::StartClient(std::u16string_view user, std::u16string_view password) {
  // Resetting here makes the connect timeout count from this start rather than from construction
  // or an earlier session.
  ResetLastReceive();
  if (!m_endpoint.Start(UdpStartTexts{})) {
    LogLinePair(u"Client failed to start:", Name());
    return false;
  }
  // The login is only queued on the reliable box. The worker's first cycle, or a manual one, sends
  // it.
  SendLogin(user, password);
  LogLinePair(u"Client started:", Name());
  m_worker->Start();  // a second StartClient keeps the running worker
  return true;
}

// A new login is a new session, numbered from 1 by the server: what the
// filter remembers of the old one would drop its first messages.
bool ZyClient::SendLogin(std::u16string_view user, std::u16string_view password) {
  m_recentGuarenteedMsgs.Clear();
  return m_guarenteedOutBox.Queue(BuildLoginRequest(Uid(), user, password), true);
}

bool ZyClient::SendScript(std::u16string_view text, bool reliable) {
  std::vector<uint8_t> message = BuildClientScript(Uid(), text);
  // An empty message means the script did not fit in one message. The log line gives its length in
  // UTF-16 units.
  if (message.empty()) {
    LogLineNumber(u"SendScriptToServer script too long for one message, units:",
                  static_cast<long long>(text.size()));
    return false;
  }
  return (reliable ? m_guarenteedOutBox : m_nonGuarenteedOutBox).Queue(std::move(message), reliable);
}

void ZyClient::ResetLastReceive() {
  CriticalSectionLock lock(m_timingLock);
  m_lastReceive = m_clock.NowMs();
}

uint32_t ZyClient::WorkerStep() {
  CriticalSectionLock lock(m_timingLock);
  // For example, with a rate of 100 ms and a manual cycle at 1000 ms, a step at 1150 ms skips and
  // a step at 1201 ms sends. The returned rate is the worker's wait either way.
  if (ElapsedMs(m_clock.NowMs(), m_lastManualCycle) > 2ull * m_commRate) SendCycle();
  return m_commRate;
}

void ZyClient::ManualSendCycle() {
  CriticalSectionLock lock(m_timingLock);
  m_lastManualCycle = m_clock.NowMs();
  SendCycle();
}

void ZyClient::SendCycle() {
  CriticalSectionLock lock(m_timingLock);
  const uint32_t now = m_clock.NowMs();
  const uint32_t elapsed = ElapsedMs(now, m_lastReceive);
  m_lastCommDuration = elapsed;
  CheckConnectionScripts(elapsed);
  // A keep-alive is sent only if nothing queued went out, the silence has reached the timeout
  // unit, and a login has given a uid. At a rate of 1500 ms (unit 15000 ms), that means 15 s
  // without a receive.
  if (!SendQueued(now) && elapsed >= m_timeoutUnit && Uid() != 0) {
    SendKeepAlive();
    m_lastSend = now;
  }
  // TimeTillSend counts from this time.
  m_lastCycle = now;
}

// Every datagram sent restarts the round trip that the next one received
// measures: the server answers each datagram it gets.
bool ZyClient::SendQueued(uint32_t now) {
  CriticalSectionLock lock(m_timingLock);
  if (!m_serverAddress || !SendPackage(m_endpoint, *m_serverAddress, m_guarenteedOutBox,
                                       m_nonGuarenteedOutBox, m_sendBuffer, Uid())) {
    return false;
  }
  // OnReceive measures the round trip from this time, so only an actual send moves it.
  m_lastSend = now;
  return true;
}

void ZyClient::CheckConnectionScripts(uint32_t elapsed) {
  // Before login the connect-timeout script runs at most once. m_heard is also set by any receive,
  // which stops it from running after the server has answered.
  if (Uid() == 0) {
    if (!m_heard && elapsed > m_connectTimeout) {
      Post(m_connectTimeoutScript);
      m_heard = true;
    }
    return;
  }
  // After login, an interruption means silence longer than two timeout units, which is 20 rates
  // (30000 ms at 1500). Each script is posted once per crossing of the limit, in either direction.
  const uint64_t silence_limit = 2ull * m_timeoutUnit;
  if (!m_interrupted && elapsed > silence_limit) {
    Post(m_interruptionScript);
    m_interrupted = true;
  } else if (m_interrupted && elapsed <= silence_limit) {
    Post(m_interruptionEndScript);
    m_interrupted = false;
  }
}

void ZyClient::SendKeepAlive() {
  if (!m_serverAddress) return;
  const std::vector<uint8_t> keep_alive = BuildKeepAlive(Uid());
  m_endpoint.SendTo(*m_serverAddress, keep_alive, u"SendTo 1 Reconnecting",
                    u"SendTo 1 Failed after reconnect");
}

void ZyClient::OnReceive() {
  CriticalSectionLock lock(m_timingLock);
  const uint32_t now = m_clock.NowMs();
  m_lastReceive = now;
  m_heard = true;
  // The samples form a ring of kRoundTripSamples round trips, and the ping is their plain average.
  // The rate adds a quarter of the base rate, then is clamped to between one and six base rates.
  // For example, with base 100: an average of 200 gives a rate of 225 and a unit of 2250, while an
  // average of 1000 gives 1025, clamped to 600.
  m_samples[m_sampleIndex] = ElapsedMs(now, m_lastSend);
  m_sampleIndex = (m_sampleIndex + 1) % kRoundTripSamples;
  uint64_t sum = 0;
  for (uint32_t sample : m_samples) sum += sample;
  m_ping = Saturated(sum / kRoundTripSamples);
  const uint64_t rate = sum / kRoundTripSamples + m_baseRate / 4;
  m_commRate = Saturated(std::clamp<uint64_t>(rate, m_baseRate, 6ull * m_baseRate));
  m_timeoutUnit = Saturated(10ull * m_commRate);
}

void ZyClient::SetBaseRate(int32_t ms) {
  // A negative value becomes 0, which is then raised to 10 with a log line. Refilling the samples
  // restarts the average at the new base rate, so old round trips do not skew the first rates.
  uint32_t rate = static_cast<uint32_t>(std::max<int32_t>(ms, 0));
  if (rate < kMinBaseRate) {
    LogLineNumber(u"Login reply communication rate below 10 ms, raised from", ms);
    rate = kMinBaseRate;
  }
  {
    CriticalSectionLock lock(m_timingLock);
    m_baseRate = m_commRate = rate;
    m_samples.fill(rate);
  }
  // The worker is nudged after the lock is released, so it can pick up the new rate at once.
  m_worker->Nudge();
}

void ZyClient::SetPackageSize(int32_t bytes) {
  const int32_t size = ClampPackageSize(bytes);
  if (size != bytes) LogLineNumber(u"Login reply package size out of range, clamped from", bytes);
  CriticalSectionLock lock(m_timingLock);
  m_packageSize = size;
  // The buffer is replaced under the lock, so a cycle never packs into a buffer of the old size.
  m_sendBuffer.assign(static_cast<size_t>(size), 0);
}

void ZyClient::SetConnectTimeoutScript(std::u16string text) {
  CriticalSectionLock lock(m_timingLock);
  m_connectTimeoutScript = std::move(text);
}

void ZyClient::SetInterruptionScript(std::u16string text) {
  CriticalSectionLock lock(m_timingLock);
  m_interruptionScript = std::move(text);
}

void ZyClient::SetInterruptionEndScript(std::u16string text) {
  CriticalSectionLock lock(m_timingLock);
  m_interruptionEndScript = std::move(text);
}

uint32_t ZyClient::LastCommDuration() const {
  CriticalSectionLock lock(m_timingLock);
  return m_lastCommDuration;
}

uint32_t ZyClient::Ping() const {
  CriticalSectionLock lock(m_timingLock);
  return m_ping;
}

uint32_t ZyClient::CommRate() const {
  CriticalSectionLock lock(m_timingLock);
  return m_commRate;
}

uint32_t ZyClient::BaseRate() const {
  CriticalSectionLock lock(m_timingLock);
  return m_baseRate;
}

uint32_t ZyClient::TimeoutUnit() const {
  CriticalSectionLock lock(m_timingLock);
  return m_timeoutUnit;
}

// Negative when a cycle is overdue.
int32_t ZyClient::TimeTillSend() const {
  CriticalSectionLock lock(m_timingLock);
  // The sum is unsigned before the cast. With last cycle 1000, rate 1500 and now 3000, 2500 − 3000
  // wraps and the cast gives −500.
  return static_cast<int32_t>(m_lastCycle + m_commRate - m_clock.NowMs());
}

int32_t ZyClient::ClientPackageSize() const {
  CriticalSectionLock lock(m_timingLock);
  return m_packageSize;
}

}  // namespace zy
