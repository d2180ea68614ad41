// Reading a 50 MB asset through ZyFileIO, from a loose file and from a
// deflated entry of a compressed bin, side by side with a plain POSIX read()
// of the same bytes into memory (the floor for any whole-file read) and with
// zlib inflating the same data deflated at the same level straight from
// memory (the floor for the bin). The data is made at start in a temporary
// folder and deleted at the end.
//
// bytes_per_second counts the asset's bytes (inflated size for the bin).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "assets/file_bin.hpp"
#include "assets/file_io.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"

namespace {

constexpr size_t kAssetBytes = 50u << 20;

class DiscardLog : public zy::LogSink {
 public:
  void Write(std::u16string_view) override {}
  void Empty() override {}
};

// Mesh-like data: runs of small numbers with noise, so deflate does real
// work (about 3:1) instead of collapsing it.
std::string MakeAsset() {
  std::string data(kAssetBytes, '\0');
  std::mt19937 random(42);
  for (size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<char>((i / 64) % 16 + (random() % 8 == 0 ? random() % 256 : 0));
  }
  return data;
}

// A one-entry archive written with libzip at the fastest deflate level.
bool WriteZip(const std::string& path, const std::string& entry, const std::string& data) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
  const zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    zip_discard(archive);
    return false;
  }
  zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 1);
  return zip_close(archive) == 0;
}

struct BenchData {
  std::filesystem::path folder;
  std::u16string loosePath;
  zy::ZyFileBin bin;
  std::string deflated;  // zlib stream of the asset, level 1
};
BenchData* g_data = nullptr;

void BM_PlainRead(benchmark::State& state) {
  const std::string path = zy::Utf16ToUtf8(g_data->loosePath);
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY);
    struct stat info;
    fstat(fd, &info);
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[info.st_size]);
    size_t got = 0;
    for (ssize_t n; got < size_t(info.st_size) && (n = read(fd, bytes.get() + got, info.st_size - got)) > 0;) {
      got += static_cast<size_t>(n);
    }
    close(fd);
    benchmark::DoNotOptimize(bytes.get());
    if (got != kAssetBytes) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kAssetBytes));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void ReadThroughFileIO(benchmark::State& state, const zy::ZyFileBin* bin, std::u16string path) {
  for (auto _ : state) {
    zy::ZyFileIO file;
    if (!file.Open(bin, true, path, zy::ZyFileIO::kRead) || file.ReadWhole().size() != kAssetBytes) {
      state.SkipWithError("read failed");
    }
    benchmark::DoNotOptimize(file.ReadWhole().data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kAssetBytes));
}

void BM_ZyFileIOLooseFile(benchmark::State& state) {
  ReadThroughFileIO(state, nullptr, g_data->loosePath);
}
BENCHMARK(BM_ZyFileIOLooseFile)->Unit(benchmark::kMillisecond);

void BM_ZyFileIOBinEntry(benchmark::State& state) {
  ReadThroughFileIO(state, &g_data->bin, u"Models\\Asset.dvb");
}
BENCHMARK(BM_ZyFileIOBinEntry)->Unit(benchmark::kMillisecond);

void BM_ZlibInflateFromMemory(benchmark::State& state) {
  const std::string& in = g_data->deflated;
  for (auto _ : state) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[kAssetBytes]);
    uLongf size = kAssetBytes;
    if (uncompress(bytes.get(), &size, reinterpret_cast<const Bytef*>(in.data()), in.size()) != Z_OK ||
        size != kAssetBytes) {
      state.SkipWithError("inflate failed");
    }
    benchmark::DoNotOptimize(bytes.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kAssetBytes));
}
BENCHMARK(BM_ZlibInflateFromMemory)->Unit(benchmark::kMillisecond);

std::string Deflate(const std::string& data) {
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(data.data()), data.size(), 1);
  out.resize(size);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  DiscardLog log;
  zy::ScopedLogSink quiet(&log);

  char pattern[] = "/tmp/zy_bench_file_io_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  BenchData data;
  data.folder = pattern;
  {
    const std::string asset = MakeAsset();
    std::ofstream((data.folder / "asset.dvb").string(), std::ios::binary) << asset;
    data.deflated = Deflate(asset);
    const std::string zip = (data.folder / "pack.zip").string();
    if (!WriteZip(zip, "models/asset.dvb", asset) ||
        data.bin.AddFromFile(zy::Utf8ToUtf16(zip)) != zy::AddBinResult::kAdded) {
      std::fprintf(stderr, "cannot make the benchmark archive in %s\n", pattern);
      std::filesystem::remove_all(data.folder);
      return 1;
    }
  }
  data.loosePath = zy::Utf8ToUtf16((data.folder / "asset.dvb").string());
  g_data = &data;

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(data.folder);
  return 0;
}
