// zy_bench_net: packing a full datagram from the reliable list plus the
// client's parse of a full server datagram (goal: at least 1 M of each
// pair per second), and a reliable round trip on loopback through
// ClientManualSendCycle next to ENet doing a reliable ping-pong in the
// same run.
#include <benchmark/benchmark.h>
#if ZY_BENCH_WITH_ENET
#include <enet/enet.h>
#endif

#include <string>
#include <vector>

#include "net/client.hpp"
#include "net/send_package.hpp"
#include "net/test_peer.hpp"
#include "net/wire_fixture.hpp"
#include "net/wire_format.hpp"
#include "platform/log.hpp"

namespace {

class Quiet : public zy::LogSink {
 public:
  void Write(std::u16string_view) override {}
  void Empty() override {}
};

zy::ClientSettings Loopback(uint16_t server_port) {
  zy::ClientSettings s;
  s.serverIp = u"127.0.0.1";
  s.serverPort = server_port;
  s.localIp = u"127.0.0.1";
  return s;
}

// 30 scripts of 60 units: 30 x 132 = 3960 bytes of messages, so each
// assembly fills the 2048-byte datagram with 15 of them.
void BM_PackAndParseFullDatagram(benchmark::State& state) {
  Quiet quiet;
  zy::ScopedLogSink scope(&quiet);
  zy::ZyMessageList reliable, unreliable;
  const std::u16string text(60, u'x');
  for (int i = 0; i < 30; ++i) reliable.Queue(zy::BuildClientScript(1, text), true);
  std::vector<uint8_t> buffer(2048);

  std::vector<uint8_t> incoming;
  while (incoming.size() + 14 + 2 * 60 <= 2048) {
    const auto script = zy::testing::ServerScript(text);
    incoming.insert(incoming.end(), script.begin(), script.end());
  }
  size_t posted = 0;
  zy::ZyClient client(u"bench", [&](std::u16string_view, std::span<const uint8_t>) { ++posted; },
                      Loopback(9));
  size_t bytes = 0;
  for (auto _ : state) {
    bytes += zy::AssemblePackage(reliable, unreliable, buffer, 7u, u"127.0.0.1");
    client.ReadDatagram(incoming);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["packed_bytes"] = benchmark::Counter(double(bytes) / double(state.iterations()));
  state.counters["parsed_bytes"] = benchmark::Counter(double(incoming.size()));
  benchmark::DoNotOptimize(posted);
}
BENCHMARK(BM_PackAndParseFullDatagram);

// One reliable script queued, one manual send cycle, until the server's
// acknowledgement has taken it out of the reliable list. As in the ENet
// run below, the far side is served from this thread between the checks;
// the client reads its answers on its own receive thread.
void BM_ReliableRoundTrip_Zy(benchmark::State& state) {
  Quiet quiet;
  zy::ScopedLogSink scope(&quiet);
  zy::testing::PeerOptions options;
  options.rate = 1000;  // the worker stays out of the way; the bench drives the cycles
  options.ownThread = false;
  zy::testing::TestPeer peer(options);
  zy::ZyClient client(u"bench", [](std::u16string_view, std::span<const uint8_t>) {},
                      Loopback(peer.Port()));
  client.StartClient(u"bench", u"bench");
  if (!zy::testing::TestPeer::WaitUntil([&] {
        peer.Service();
        return client.Uid() != 0;
      })) {
    state.SkipWithError("no login");
    return;
  }
  client.ManualSendCycle();  // whatever the login left queued
  zy::testing::TestPeer::WaitUntil([&] { return peer.Service() == 0; }, 100);
  for (auto _ : state) {
    client.SendScript(u"Ping()", true);
    client.ManualSendCycle();
    while (client.ReliableOut().Count() != 0) peer.Service();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReliableRoundTrip_Zy)->UseRealTime();

#if ZY_BENCH_WITH_ENET
// ENet: a reliable packet to a host on loopback, echoed back reliably.
void BM_ReliableRoundTrip_ENet(benchmark::State& state) {
  if (enet_initialize() != 0) {
    state.SkipWithError("enet_initialize failed");
    return;
  }
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* server = enet_host_create(&address, 1, 1, 0, 0);
  ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
  enet_socket_get_address(server->socket, &address);
  ENetPeer* to_server = enet_host_connect(client, &address, 1, 0);
  ENetEvent event;
  bool connected = false;
  for (int i = 0; i < 100000 && !connected; ++i) {
    enet_host_service(server, &event, 0);
    if (enet_host_service(client, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) {
      connected = true;
    }
  }
  if (!connected) {
    state.SkipWithError("ENet did not connect");
  }
  const char ping[] = "Ping()";
  for (auto _ : state) {
    if (!connected) break;
    enet_peer_send(to_server, 0, enet_packet_create(ping, sizeof ping, ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client);
    bool answered = false;
    while (!answered) {
      if (enet_host_service(server, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_peer_send(event.peer, 0, event.packet);  // echo, reliably
        enet_host_flush(server);
      }
      if (enet_host_service(client, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(event.packet);
        answered = true;
      }
    }
  }
  state.SetItemsProcessed(state.iterations());
  enet_host_destroy(client);
  enet_host_destroy(server);
  enet_deinitialize();
}
BENCHMARK(BM_ReliableRoundTrip_ENet)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
