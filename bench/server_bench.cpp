// zy_bench_server: logins per second through the server's datagram reader
// (authentication mode 1, with the cheapest and with the default password
// hash), the memory a session takes when 10,000 are logged in, and
// keep-alive replies per second on loopback (a client waits for each reply
// before sending the next datagram).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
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

}  // namespace

BENCHMARK_MAIN();
