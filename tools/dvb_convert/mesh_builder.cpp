// Interleaving the vertex components and choosing the index width.
#include "tools/dvb_convert/mesh_builder.hpp"

#include <algorithm>

namespace zy {
namespace {

// These flags must match exactly what AppendVertex writes for each vertex, because the stride is
// computed from them.
CZyVertex FormatOf(const aiMesh& mesh) {
  CZyVertex format;
  format.normals = mesh.HasNormals() ? 1 : 0;
  format.colour = mesh.HasVertexColors(0) ? 1 : 0;
  format.texCoordSets = mesh.HasTextureCoords(0) ? 1 : 0;
  format.primitiveKind = kPrimitiveTriangles;
  format.stride = format.ComputeStride();
  return format;
}

Point3 ScaledPosition(const aiMesh& mesh, unsigned i, float scale) {
  const aiVector3D& p = mesh.mVertices[i];
  return {p.x * scale, p.y * scale, p.z * scale};
}

// Components are written in the order position, normal, colour, texture coordinate, giving 3+3+4+2
// = 12 floats per vertex when all are present. Only colour set 0 is used, and only u and v of
// texture set 0.
void AppendVertex(const aiMesh& mesh, unsigned i, float scale, std::vector<float>& out) {
  const Point3 p = ScaledPosition(mesh, i, scale);
  out.insert(out.end(), {p.x, p.y, p.z});
  if (mesh.HasNormals()) {
    const aiVector3D& n = mesh.mNormals[i];
    out.insert(out.end(), {n.x, n.y, n.z});
  }
  if (mesh.HasVertexColors(0)) {
    const aiColor4D& c = mesh.mColors[0][i];
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
  }
  if (mesh.HasTextureCoords(0)) {
    const aiVector3D& t = mesh.mTextureCoords[0][i];
    out.insert(out.end(), {t.x, t.y});
  }
}

// The box is seeded from vertex 0, which exists because BuildMeshGeometry returns early for a mesh
// with no vertices.
ZyBox BoundsOf(const aiMesh& mesh, float scale) {
  ZyBox box(ScaledPosition(mesh, 0, scale), ScaledPosition(mesh, 0, scale));
  for (unsigned i = 1; i < mesh.mNumVertices; ++i) {
    const Point3 p = ScaledPosition(mesh, i, scale);
    box.Extend(ZyBox(p, p));
  }
  return box;
}

// Triangles only, every index inside the vertex list.
std::vector<uint32_t> TriangleIndices(const aiMesh& mesh, bool flip_winding) {
  std::vector<uint32_t> indices;
  indices.reserve(size_t(mesh.mNumFaces) * 3);
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    // Faces that are not triangles are skipped, and so are faces with an index outside the vertex
    // list; a bad face drops only itself.
    if (face.mNumIndices != 3) continue;
    const unsigned* v = face.mIndices;
    if (std::max({v[0], v[1], v[2]}) >= mesh.mNumVertices) continue;
    // Swapping the last two corners reverses the winding, so triangles placed by a mirroring frame
    // still face outward.
    if (flip_winding) {
      indices.insert(indices.end(), {v[0], v[2], v[1]});
    } else {
      indices.insert(indices.end(), {v[0], v[1], v[2]});
    }
  }
  return indices;
}

void SetIndices(const std::vector<uint32_t>& indices, unsigned vertex_count, CZyIndecie& out) {
  // The test is strict: at 65534 vertices the largest index is 65533 and 16 bits are used, while
  // 65535 vertices get 32-bit indices.
  if (vertex_count < kMaxVerticesFor16BitIndices) {
    out.type = kIndexType16;
    out.indices16.assign(indices.begin(), indices.end());
  } else {
    out.type = kIndexType32;
    out.indices32 = indices;
  }
}

}  // namespace

std::unique_ptr<CZyMesh> BuildMeshGeometry(const aiMesh& mesh, float scale, bool flip_winding) {
  if (mesh.mNumVertices == 0 || !mesh.mVertices) return nullptr;
  const std::vector<uint32_t> indices = TriangleIndices(mesh, flip_winding);
  if (indices.empty()) return nullptr;
  auto out = std::make_unique<CZyMesh>();
  out->format = std::make_unique<CZyVertex>(FormatOf(mesh));
  out->bufferMode = kBufferModeGpu;
  out->vertexCount = int32_t(mesh.mNumVertices);
  // The stride is counted in floats, so 12 floats make 48 bytes.
  out->strideBytes = out->format->stride * 4;
  out->vertices.reserve(size_t(mesh.mNumVertices) * size_t(out->format->stride));
  for (unsigned i = 0; i < mesh.mNumVertices; ++i) AppendVertex(mesh, i, scale, out->vertices);
  // This equals vertexCount times the stride in floats.
  out->floatCount = int32_t(out->vertices.size());
  // The index width follows the total vertex count, not the largest index actually used.
  SetIndices(indices, mesh.mNumVertices, out->indices);
  out->bounds = BoundsOf(mesh, scale);
  return out;
}

}  // namespace zy
