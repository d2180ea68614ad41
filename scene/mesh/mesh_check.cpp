// Mesh consistency checks, cheapest first.
#include "scene/mesh/mesh_check.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "scene/mesh/mesh.hpp"

namespace zy {
namespace {

MeshProblem Problem(std::u16string text, long long value) {
  return {std::move(text), FormatInt(value)};
}

std::optional<MeshProblem> FormatProblem(const CZyVertex& f) {
  // Flags must be 0 or 1 because the stride and offsets multiply them: normals = 2 would add 6
  // floats, not 3. texCoordSets is a count and is not checked here.
  for (uint8_t flag : {f.normals, f.tangents, f.binormals, f.colour, f.deformation}) {
    if (flag > 1) return Problem(u"vertex format flag not 0 or 1", flag);
  }
  if (f.stride != f.ComputeStride())
    return Problem(u"format stride does not match its flags", f.stride);
  return std::nullopt;
}

std::optional<MeshProblem> ArrayProblem(const CZyMesh& mesh) {
  // Dereferences format unchecked; FindMeshProblem rules out a null format first.
  const CZyVertex& f = *mesh.format;
  // Bytes against floats: the default 8-float stride needs strideBytes 32.
  if (mesh.strideBytes != f.stride * 4) {
    return Problem(u"stride does not match the vertex format", mesh.strideBytes);
  }
  if (mesh.vertexCount < 0) return Problem(u"negative vertex count", mesh.vertexCount);
  // Computed in 64 bits so a large count times the stride cannot overflow before the comparison.
  const int64_t expected = int64_t(mesh.vertexCount) * f.stride;
  if (mesh.floatCount != expected) {
    return Problem(u"float count is not vertex count times stride", mesh.floatCount);
  }
  if (int64_t(mesh.vertices.size()) != expected) {
    return Problem(u"vertex array length differs from the float count",
                   static_cast<long long>(mesh.vertices.size()));
  }
  return std::nullopt;
}

template <typename T>
std::optional<MeshProblem> IndexValueProblem(const std::vector<T>& indices, int32_t vertex_count) {
  // An empty list passes even with no vertices.
  if (indices.empty()) return std::nullopt;
  const T largest = *std::max_element(indices.begin(), indices.end());
  // Every index must be below vertexCount, so a vertex count of 0 fails any index; the cast keeps
  // the comparison signed.
  if (int64_t(largest) >= vertex_count) return Problem(u"index beyond the vertex count", largest);
  return std::nullopt;
}

std::optional<MeshProblem> IndexProblem(const CZyMesh& mesh) {
  const CZyIndecie& list = mesh.indices;
  if (list.type == kIndexType16) return IndexValueProblem(list.indices16, mesh.vertexCount);
  if (list.type == kIndexType32) return IndexValueProblem(list.indices32, mesh.vertexCount);
  // Any type besides the two index types is reported with its value.
  return Problem(u"index type not 5123 or 5125", list.type);
}

// The slots drawing uses: from slot 0 up to the first without a set.
std::optional<MeshProblem> CoordSetProblem(const CZyMesh& mesh) {
  if (!mesh.material) return std::nullopt;
  for (const TextureSlot& slot : mesh.material->slots) {
    // A -1 ends the slots that drawing uses; later slots are not checked.
    if (slot.coordSet == -1) break;
    if (slot.coordSet < 0 || slot.coordSet >= mesh.format->texCoordSets) {
      return Problem(u"texture slot names a missing coordinate set", slot.coordSet);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<MeshProblem> FindMeshProblem(const CZyMesh& mesh) {
  // Checked first because every later check reads the format; the value is left empty.
  if (!mesh.format) return MeshProblem{u"no vertex format", u""};
  // The format must pass before ArrayProblem trusts its stride for the byte and float counts.
  if (auto problem = FormatProblem(*mesh.format)) return problem;
  if (auto problem = ArrayProblem(mesh)) return problem;
  if (auto problem = IndexProblem(mesh)) return problem;
  return CoordSetProblem(mesh);
}

std::optional<MeshProblem> FindMeshTreeProblem(const CZyMesh& mesh) {
  if (auto problem = FindMeshProblem(mesh)) return problem;
  // Depth first, parent before sub-meshes; the first problem found stops the walk.
  for (const auto& sub : mesh.subMeshes) {
    if (auto problem = FindMeshTreeProblem(*sub)) return problem;
  }
  return std::nullopt;
}

void LogMeshProblem(std::u16string_view operation, const MeshProblem& problem) {
  LogLinePair(std::u16string(operation) + u" refused a mesh, " + problem.text, problem.value);
}

}  // namespace zy
