// zy_bench_server: logins per second through the server's datagram reader
// (authentication mode 1, with the cheapest and with the default password
// hash), the memory a session takes when 10,000 are logged in, and
// keep-alive replies per second on loopback (a client waits for each reply
// before sending the next datagram), also while a flooder of its own sends
// bad logins at the default password hash cost.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "net/udp_sink.hpp"
#include "net/wire_format.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "server/server.hpp"
#include "server/server_script_context.hpp"

namespace {

class Quiet : public zy::LogSink {
 public:
  void Write(std::u16string_view) override {}
  void Empty() override {}
};

struct Host {
  explicit Host(zy::PasswordHashCost cost) {
    server.Accounts().SetCost(cost);
    zy::ServerOpenSettings settings;
    settings.localIp = u"127.0.0.1";
    server.OpenServer(settings);
    server.StartServer(zy::MacroTable{});
  }
  zy::ZyServer server{u"bench", 20};
  zy::ZyServerScriptContext context{server, zy::ProcessClock()};
};

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

std::vector<uint8_t> Login(int i) {
  auto bytes = zy::BuildLoginRequest(0, u"user" + zy::FormatInt(i), u"password");
  bytes[zy::kSequenceOffset] = 1;
  return bytes;
}

// Replies go to a sink that nobody reads; the kernel drops what overflows.
void RunLogins(benchmark::State& state, zy::PasswordHashCost cost) {
  Quiet quiet;
  zy::ScopedLogSink scope(&quiet);
  zy::testing::UdpSink client;
  const sockaddr_in from = zy::testing::UdpSink::Loopback(client.Port());
  const int count = static_cast<int>(state.range(0));
  double per_session = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<Host>(cost);
    std::vector<std::vector<uint8_t>> logins;
    for (int i = 0; i < count; ++i) logins.push_back(Login(i));
    const long before = ResidentBytes();
    state.ResumeTiming();
    for (const auto& login : logins) host->server.ReadDatagram(host->context, login, from);
    state.PauseTiming();
    // Later rounds reuse the memory the first one freed: keep the largest.
    per_session = std::max(per_session, static_cast<double>(ResidentBytes() - before) / count);
    host.reset();
    client.Drain();
    state.ResumeTiming();
  }
  state.counters["bytes_per_session"] = per_session;
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_LoginsCheapHash(benchmark::State& state) {
  RunLogins(state, zy::PasswordHashCost::Minimum());
}
BENCHMARK(BM_LoginsCheapHash)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The default hash is slow on purpose: it is what a login costs a real server.
void BM_LoginsDefaultHash(benchmark::State& state) {
  RunLogins(state, zy::PasswordHashCost::Interactive());
}
BENCHMARK(BM_LoginsDefaultHash)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KeepAliveRoundTrips(benchmark::State& state) {
  Quiet quiet;
  zy::ScopedLogSink scope(&quiet);
  Host host(zy::PasswordHashCost::Minimum());
  zy::testing::UdpSink client;
  const uint32_t uid =
      host.server.CreateSession(u"bench", zy::testing::UdpSink::Loopback(client.Port()), false);
  const std::vector<uint8_t> keep_alive = zy::BuildKeepAlive(uid);
  int64_t replies = 0;
  for (auto _ : state) {
    client.SendTo(host.server.BoundPort(), keep_alive);
    if (client.Receive(1000)) ++replies;
  }
  state.SetItemsProcessed(replies);
}
BENCHMARK(BM_KeepAliveRoundTrips)->Unit(benchmark::kMicrosecond);

// Sends bad logins (a known name, a wrong password) at a steady rate from
// its own loopback socket until stopped, for at most kMaxLogins; its thread
// is joined when it goes.
class LoginFlooder {
 public:
  static constexpr int kMaxLogins = 12000;  // a minute at 200 a second

  LoginFlooder(uint16_t port, int per_second) {
    if (per_second <= 0) return;
    const uint32_t gap_ms = static_cast<uint32_t>(std::max(1000 / per_second, 1));
    m_thread = std::thread([this, port, gap_ms] { Run(port, gap_ms); });
  }
  ~LoginFlooder() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  int Sent() const { return m_sent.load(); }

 private:
  void Run(uint16_t port, uint32_t gap_ms) {
    zy::testing::UdpSink socket;
    std::vector<uint8_t> bad = zy::BuildLoginRequest(0, u"victim1", u"wrong12");
    bad[zy::kSequenceOffset] = 1;
    zy::SystemClock clock;
    while (!m_stop && m_sent < kMaxLogins) {
      socket.SendTo(port, bad);
      ++m_sent;
      socket.Drain();
      clock.SleepMs(gap_ms);
    }
  }

  std::atomic<bool> m_stop{false};
  std::atomic<int> m_sent{0};
  std::thread m_thread;
};

// The argument is the flood's logins per second (0: no flood). The server
// keeps its default login workers, queue and per-address attempt limit; the
// flooder shares the client's loopback address, as a neighbour behind the
// same router would.
void BM_KeepAliveRoundTripsUnderLoginFlood(benchmark::State& state) {
  Quiet quiet;
  zy::ScopedLogSink scope(&quiet);
  Host host(zy::PasswordHashCost::Interactive());
  host.server.Accounts().Register(u"victim1", u"secret1");
  zy::testing::UdpSink client;
  const uint32_t uid =
      host.server.CreateSession(u"bench", zy::testing::UdpSink::Loopback(client.Port()), false);
  const std::vector<uint8_t> keep_alive = zy::BuildKeepAlive(uid);
  int64_t replies = 0;
  int64_t missed = 0;
  LoginFlooder flooder(host.server.BoundPort(), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    client.SendTo(host.server.BoundPort(), keep_alive);
    if (client.Receive(1000)) {
      ++replies;
    } else {
      ++missed;
    }
  }
  state.SetItemsProcessed(replies);
  state.counters["missed_replies"] = static_cast<double>(missed);
  state.counters["flood_logins_sent"] = flooder.Sent();
}
BENCHMARK(BM_KeepAliveRoundTripsUnderLoginFlood)
    ->Arg(0)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseRealTime();  // round trips per second of the clock on the wall

}  // namespace

BENCHMARK_MAIN();
