// Which meshes share a merged buffer pair, and the rebased index copies
// that go into it.
#include <cstring>
#include <set>

#include "scene/mesh/mesh_processing.hpp"

namespace zy {
namespace {

constexpr uint64_t kShortIndexVertexLimit = 65535;

bool SlotZeroOrOneNames(const ZyMaterial& material, std::u16string_view texture) {
  // Only the first two slots count here, unlike the full scan of MaterialNamesTexture; the
  // empty-name case is refused by the caller.
  return material.slots[0].textureName == texture || material.slots[1].textureName == texture;
}

template <typename T>
void AppendRebased(const CZyIndecie& indices, uint32_t first_vertex, std::vector<uint8_t>& out) {
  const size_t count = size_t(indices.Count());
  // Resizes rather than appends, so the result holds just this list; the caller passes an empty
  // vector.
  out.resize(count * sizeof(T));
  for (size_t i = 0; i < count; ++i) {
    const T value = static_cast<T>(indices.At(i) + first_vertex);
    // memcpy writes each value in native byte order into byte storage that need not be aligned.
    std::memcpy(out.data() + i * sizeof(T), &value, sizeof(T));
  }
}

}  // namespace

// An empty name would match every unused slot.
bool MaterialNamesTexture(const ZyMaterial& material, std::u16string_view texture) {
  if (texture.empty()) return false;
  for (const TextureSlot& slot : material.slots) {
    if (slot.textureName == texture) return true;
  }
  return false;
}

std::vector<CZyMesh*> MeshesToMerge(std::span<CZyMesh* const> meshes, std::u16string_view texture) {
  std::vector<CZyMesh*> chosen;
  if (texture.empty()) return chosen;
  // The set keeps each mesh once, even when it appears twice in the input or also as another
  // mesh's sub-mesh.
  std::set<const CZyMesh*> seen;
  const CZyVertex* first = nullptr;
  auto take = [&](CZyMesh* mesh) {
    if (seen.insert(mesh).second) chosen.push_back(mesh);
  };
  for (CZyMesh* mesh : meshes) {
    if (!mesh || !mesh->format || !mesh->material) continue;
    if (!SlotZeroOrOneNames(*mesh->material, texture)) continue;
    // The first mesh naming the texture fixes the format; meshes with another format are skipped,
    // and their sub-meshes with them.
    if (!first) first = mesh->format.get();
    if (!mesh->format->SameFormat(*first)) continue;
    take(mesh);
    for (const auto& sub : mesh->subMeshes) {
      // Sub-meshes need only the matching format, not the texture, and only one level below each
      // mesh is walked.
      if (sub->format && sub->format->SameFormat(*first)) take(sub.get());
    }
  }
  return chosen;
}

int32_t MergedIndexType(uint64_t vertex_count) {
  // The limit itself goes to 32-bit: 65534 merged vertices still use 16-bit indices, while 65535
  // switch to 32.
  return vertex_count < kShortIndexVertexLimit ? kIndexType16 : kIndexType32;
}

// Native byte order: the bytes go straight into a GPU buffer.
std::vector<uint8_t> RebasedIndexBytes(const CZyIndecie& indices, uint32_t first_vertex,
                                       int32_t type) {
  std::vector<uint8_t> bytes;
  if (type == kIndexType16) {
    AppendRebased<uint16_t>(indices, first_vertex, bytes);
  } else {
    AppendRebased<uint32_t>(indices, first_vertex, bytes);
  }
  return bytes;
}

}  // namespace zy
