// Welding normals, tangents and binormals of coincident vertices. Every
// pair is compared, so the cost grows with the square of the vertices: a
// tool for single visuals, not for whole worlds.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "scene/mesh/mesh_processing.hpp"

namespace zy {
namespace {

constexpr float kDegreesPerRadian = 57.3f;

struct VertexRef {
  size_t mesh;  // index into the weld's mesh list
  float* data;  // start of the vertex in the mesh's stored array
};

bool ArraysFit(const CZyMesh& mesh) {
  return mesh.format && mesh.vertexCount > 0 &&
         mesh.vertices.size() >= size_t(mesh.vertexCount) * size_t(mesh.format->stride);
}

// What drawing showed is what gets welded.
void FoldWorkingCopy(CZyMesh& mesh) {
  if (!mesh.workingCopy.empty() && mesh.workingCopy.size() == mesh.vertices.size()) {
    mesh.vertices = mesh.workingCopy;
  }
}

float Length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

bool Close(const float* a, const float* b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz) < kWeldDistance;
}

// Both directions become their normalised sum when the angle between them
// is below the weld angle; zero-length directions are left alone.
bool WeldDirections(float* a, float* b) {
  const float la = Length(a), lb = Length(b);
  if (la == 0.0f || lb == 0.0f) return false;
  const float cosine =
      std::clamp((a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb), -1.0f, 1.0f);
  if (std::acos(cosine) * kDegreesPerRadian >= kWeldAngleDegrees) return false;
  float sum[3] = {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
  const float ls = Length(sum);
  if (ls == 0.0f) return false;
  for (int i = 0; i < 3; ++i) a[i] = b[i] = sum[i] / ls;
  return true;
}

std::vector<VertexRef> CollectVertices(const std::vector<CZyMesh*>& meshes) {
  std::vector<VertexRef> refs;
  for (size_t m = 0; m < meshes.size(); ++m) {
    CZyMesh& mesh = *meshes[m];
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
      refs.push_back({m, mesh.vertices.data() + size_t(v) * size_t(mesh.format->stride)});
    }
  }
  return refs;
}

// Welds one component at `offset` floats when both meshes have it.
bool WeldComponent(const VertexRef& a, const VertexRef& b, int32_t offset_a, int32_t offset_b) {
  if (offset_a < 0 || offset_b < 0) return false;
  return WeldDirections(a.data + offset_a, b.data + offset_b);
}

}  // namespace

void WeldNormals(std::span<CZyMesh* const> candidates) {
  std::vector<CZyMesh*> meshes;
  for (CZyMesh* mesh : candidates) {
    if (mesh && ArraysFit(*mesh) && mesh->format->normals) meshes.push_back(mesh);
  }
  for (CZyMesh* mesh : meshes) FoldWorkingCopy(*mesh);
  const std::vector<VertexRef> refs = CollectVertices(meshes);
  std::vector<bool> changed(meshes.size(), false);
  for (size_t i = 0; i < refs.size(); ++i) {
    for (size_t j = i + 1; j < refs.size(); ++j) {
      const VertexRef& a = refs[i];
      const VertexRef& b = refs[j];
      if (!Close(a.data, b.data)) continue;
      const CZyVertex& fa = *meshes[a.mesh]->format;
      const CZyVertex& fb = *meshes[b.mesh]->format;
      bool welded = WeldComponent(a, b, fa.NormalOffset(), fb.NormalOffset());
      welded |= WeldComponent(a, b, fa.TangentOffset(), fb.TangentOffset());
      welded |= WeldComponent(a, b, fa.BinormalOffset(), fb.BinormalOffset());
      if (welded) changed[a.mesh] = changed[b.mesh] = true;
    }
  }
  for (size_t m = 0; m < meshes.size(); ++m) {
    if (!changed[m]) continue;
    CZyMesh& mesh = *meshes[m];
    if (!mesh.workingCopy.empty()) mesh.workingCopy = mesh.vertices;
    mesh.DropBuffers();
  }
}

}  // namespace zy
