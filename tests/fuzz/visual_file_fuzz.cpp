// Fuzzes visual files (".dvb"): a read must end inside the data whatever
// the counts say, every mesh it accepts must hold the arrays its counts
// promise, and welding, stripping and rebasing those meshes must stay
// inside them.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "assets/file_io.hpp"
#include "fuzz/fuzz_log.hpp"
#include "scene/mesh/mesh_check.hpp"
#include "scene/mesh/mesh_processing.hpp"
#include "scene/mesh/visual_file.hpp"

namespace {

// Welding compares every pair: keep each input quick.
constexpr int64_t kMaxWeldVertices = 512;

void Check(bool condition) {
  if (!condition) std::abort();
}

void Process(const zy::ZyVisual& visual) {
  const auto meshes = zy::VisualMeshes(visual);
  int64_t vertices = 0;
  for (const auto& mesh : meshes) {
    Check(!zy::FindMeshProblem(*mesh));
    vertices += mesh->vertexCount;
    zy::RebasedIndexBytes(mesh->indices, 7, zy::kIndexType32);
  }
  if (vertices <= kMaxWeldVertices) zy::WeldNormals(zy::NodeMeshes(visual));
  for (const auto& mesh : meshes) {
    zy::StripTangentsBinormals(*mesh);
    zy::StripColour(*mesh);
    Check(!zy::FindMeshProblem(*mesh));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (zy::fuzz::SilenceLog(), true);
  (void)silenced;
  zy::ZyFileIO file;
  file.OpenMemory(zy::ByteBuffer(data, data + size));
  std::vector<std::unique_ptr<zy::ZyVisual>> visuals;
  zy::ReadVisualFile(file, visuals);
  for (const auto& visual : visuals) Process(*visual);
  return 0;
}
