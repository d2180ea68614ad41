// zy_bench_download: a 50 MB file from a loopback server that serves it from
// memory, fetched into memory through ZyDownloadManager (UrlPost's path: a
// worker on libcurl, the body kept whole), next to the curl program writing
// the same address to /dev/null, in one run. Goal: the manager reaches at
// least 0.8x curl's throughput.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "assets/asset_system.hpp"
#include "assets/download_manager.hpp"
#include "platform/log.hpp"
#include "support/http_test_server.hpp"

namespace {

constexpr size_t kDownloadBenchBytes = size_t{50} * 1000 * 1000;

class QuietDownloadLog : public zy::LogSink {
 public:
  void Write(std::u16string_view) override {}
  void Empty() override {}
};

zy::testing::HttpTestServer& BenchServer() {
  static zy::testing::HttpTestServer server;
  static const bool added = [] {
    server.AddFile("/big.bin", std::string(kDownloadBenchBytes, 'z'));
    return true;
  }();
  (void)added;
  return server;
}

std::u16string DownloadBenchUrl() {
  const std::string url = BenchServer().Url("/big.bin");
  return std::u16string(url.begin(), url.end());
}

void BM_DownloadManagerIntoMemory(benchmark::State& state) {
  QuietDownloadLog quiet;
  zy::ScopedLogSink scope(&quiet);
  zy::AssetSystem assets(u"Assets/");
  zy::DownloadHost host;
  host.post = [](std::u16string_view, std::span<const uint8_t>) {};
  zy::ZyDownloadManager downloads(std::move(host), &assets);
  zy::UrlLimits limits;
  limits.capBytes = kDownloadBenchBytes * 2;
  downloads.SetLimits(limits);
  const std::u16string url = DownloadBenchUrl();
  for (auto _ : state) {
    downloads.Start(url, {}, 0);
    zy::ByteBuffer data;
    auto taken = downloads.TakeData(u"big.bin", data);
    while (taken == zy::ZyDownloadManager::TakeResult::kNotDone) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      taken = downloads.TakeData(u"big.bin", data);
    }
    if (taken != zy::ZyDownloadManager::TakeResult::kTaken || data.size() != kDownloadBenchBytes) {
      state.SkipWithError("the download failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBenchBytes));
}
BENCHMARK(BM_DownloadManagerIntoMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlProgramToDevNull(benchmark::State& state) {
  const std::string command = "curl -s -o /dev/null " + BenchServer().Url("/big.bin");
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBenchBytes));
}
BENCHMARK(BM_CurlProgramToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
