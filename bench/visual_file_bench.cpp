// Loading a 50 MB visual file (".dvb") the way the loaders do (streamed
// through a small read buffer into the mesh arrays), side by side with a
// plain POSIX read() of the same file into memory (the floor for anything
// that reads it), with the whole read into a buffer followed by the parse,
// and with the parse alone from bytes already in memory. Goal: the streamed
// load at least 0.6x the raw read's speed. The file is written at start in
// a temporary folder and deleted at the end.
//
// bytes_per_second counts the file's bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assets/file_io.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "scene/mesh/visual_file.hpp"

namespace {

constexpr int kVisuals = 60;
constexpr int kVerticesPerMesh = 20000;
constexpr int kStrideFloats = 10;  // position, normal, two coordinate sets

class DiscardLog : public zy::LogSink {
 public:
  void Write(std::u16string_view) override {}
  void Empty() override {}
};

std::unique_ptr<zy::ZyVisual> MakeVisual(int n, std::mt19937& random) {
  auto mesh = std::make_shared<zy::CZyMesh>();
  mesh->format = std::make_unique<zy::CZyVertex>();
  mesh->format->texCoordSets = 2;
  mesh->format->stride = kStrideFloats;
  mesh->vertexCount = kVerticesPerMesh;
  mesh->strideBytes = kStrideFloats * 4;
  mesh->floatCount = kVerticesPerMesh * kStrideFloats;
  std::uniform_real_distribution<float> value(-100.0f, 100.0f);
  mesh->vertices.resize(size_t(mesh->floatCount));
  for (float& f : mesh->vertices) f = value(random);
  mesh->indices.type = zy::kIndexType16;
  for (int i = 0; i < kVerticesPerMesh * 3; ++i) {
    mesh->indices.indices16.push_back(uint16_t(random() % kVerticesPerMesh));
  }
  auto node = std::make_unique<zy::ZyNode>();
  node->Frame().name = u"Body";
  node->SetMesh(mesh);
  auto visual = std::make_unique<zy::ZyVisual>(u"Visual" + zy::FormatInt(n));
  visual->AppendNode(std::move(node));
  return visual;
}

bool WriteBenchFile(const std::u16string& path) {
  std::mt19937 random(42);
  std::vector<std::unique_ptr<zy::ZyVisual>> owned;
  std::vector<zy::ZyVisual*> visuals;
  for (int i = 0; i < kVisuals; ++i) {
    owned.push_back(MakeVisual(i, random));
    visuals.push_back(owned.back().get());
  }
  zy::ZyFileIO file;
  return file.Open(nullptr, true, path, zy::ZyFileIO::kWrite) &&
         zy::WriteVisualFile(file, visuals) && file.Close();
}

struct BenchData {
  std::filesystem::path folder;
  std::u16string path;
  size_t fileBytes = 0;
};
BenchData* g_data = nullptr;

zy::ByteBuffer RawRead(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  struct stat info;
  fstat(fd, &info);
  zy::ByteBuffer bytes(size_t(info.st_size));
  size_t got = 0;
  for (ssize_t n;
       got < bytes.size() && (n = read(fd, bytes.data() + got, bytes.size() - got)) > 0;) {
    got += size_t(n);
  }
  close(fd);
  bytes.resize(got);
  return bytes;
}

void BM_RawRead(benchmark::State& state) {
  const std::string path = zy::Utf16ToUtf8(g_data->path);
  for (auto _ : state) {
    zy::ByteBuffer bytes = RawRead(path);
    benchmark::DoNotOptimize(bytes.data());
    if (bytes.size() != g_data->fileBytes) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_data->fileBytes));
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

template <typename Open>
void ReadAndParse(benchmark::State& state, Open open) {
  for (auto _ : state) {
    zy::ZyFileIO file;
    std::vector<std::unique_ptr<zy::ZyVisual>> visuals;
    if (!open(file) || !zy::ReadVisualFile(file, visuals) || visuals.size() != kVisuals) {
      state.SkipWithError("parse failed");
    }
    benchmark::DoNotOptimize(visuals.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_data->fileBytes));
}

// The loaders' path: LoadSystemFile and the load batch.
void BM_ParseVisualFile(benchmark::State& state) {
  ReadAndParse(state, [](zy::ZyFileIO& file) { return file.OpenStreamed(nullptr, g_data->path); });
}
BENCHMARK(BM_ParseVisualFile)->Unit(benchmark::kMillisecond);

// The file read whole into the reader's own buffer first, then parsed.
void BM_ParseVisualFileBuffered(benchmark::State& state) {
  ReadAndParse(state, [](zy::ZyFileIO& file) {
    return file.Open(nullptr, true, g_data->path, zy::ZyFileIO::kRead);
  });
}
BENCHMARK(BM_ParseVisualFileBuffered)->Unit(benchmark::kMillisecond);

// The decoding and checks alone, from bytes already in memory (the copy
// into the reader and the freeing of the visuals are not timed).
void BM_ParseFromMemory(benchmark::State& state) {
  const zy::ByteBuffer bytes = RawRead(zy::Utf16ToUtf8(g_data->path));
  for (auto _ : state) {
    state.PauseTiming();
    zy::ZyFileIO file;
    file.OpenMemory(bytes);
    std::vector<std::unique_ptr<zy::ZyVisual>> visuals;
    state.ResumeTiming();
    if (!zy::ReadVisualFile(file, visuals)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(visuals.data());
    state.PauseTiming();
    visuals.clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_data->fileBytes));
}
BENCHMARK(BM_ParseFromMemory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  DiscardLog log;
  zy::ScopedLogSink quiet(&log);

  char pattern[] = "/tmp/zy_bench_visual_file_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  BenchData data;
  data.folder = pattern;
  data.path = zy::Utf8ToUtf16((data.folder / "bench.dvb").string());
  if (!WriteBenchFile(data.path)) {
    std::fprintf(stderr, "cannot write the benchmark file in %s\n", pattern);
    std::filesystem::remove_all(data.folder);
    return 1;
  }
  data.fileBytes = std::filesystem::file_size(data.folder / "bench.dvb");
  g_data = &data;

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(data.folder);
  return 0;
}
