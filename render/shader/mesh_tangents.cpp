// Per-triangle tangent frames summed per vertex, then made perpendicular to
// the normal. The vertex array is laid out again with the new components.
#include "render/shader/mesh_tangents.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "scene/mesh/mesh.hpp"

namespace zy {
namespace {

using TangentVec3 = std::array<float, 3>;

TangentVec3 TangentSub(const TangentVec3& a, const TangentVec3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
float TangentDot(const TangentVec3& a, const TangentVec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
TangentVec3 TangentCross(const TangentVec3& a, const TangentVec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The negated test also sends a NaN length to the fallback, as well as zero-length and near-zero
// vectors.
TangentVec3 TangentNormalized(const TangentVec3& v, const TangentVec3& fallback) {
  const float length = std::sqrt(TangentDot(v, v));
  if (!(length > 1e-12f)) return fallback;
  return {v[0] / length, v[1] / length, v[2] / length};
}

struct TangentFrames {
  std::vector<TangentVec3> tangents;
  std::vector<TangentVec3> binormals;
};

// Each check guards a later step. The stride must match the computed layout so the offsets used in
// the copy agree. The vertex array must hold exactly vertexCount strides. Each index must be below
// vertexCount so that indexing the vertices stays in range.
bool TangentsBuildable(const CZyMesh& mesh, int set) {
  const CZyVertex* f = mesh.format.get();
  if (!f || f->primitiveKind != kPrimitiveTriangles || mesh.deformed) return false;
  if (set < 0 || set >= f->texCoordSets || mesh.vertexCount <= 0) return false;
  if (f->stride != f->ComputeStride()) return false;
  if (mesh.vertices.size() != size_t(f->stride) * size_t(mesh.vertexCount)) return false;
  for (int32_t i = 0; i < mesh.indices.Count(); ++i) {
    if (mesh.indices.At(size_t(i)) >= uint32_t(mesh.vertexCount)) return false;
  }
  return true;
}

TangentFrames SumTriangleFrames(const CZyMesh& mesh, int set) {
  const CZyVertex& f = *mesh.format;
  const size_t n = size_t(mesh.vertexCount);
  TangentFrames frames{std::vector<TangentVec3>(n, TangentVec3{}),
                       std::vector<TangentVec3>(n, TangentVec3{})};
  auto position = [&](uint32_t v) {
    const float* p = &mesh.vertices[v * size_t(f.stride)];
    return TangentVec3{p[0], p[1], p[2]};
  };
  auto uv = [&](uint32_t v) {
    const float* p = &mesh.vertices[v * size_t(f.stride) + size_t(f.TexCoordOffset(set))];
    return std::array<float, 2>{p[0], p[1]};
  };
  // Indices are read three at a time; a trailing one or two are ignored, so 7 indices make two
  // triangles.
  for (int32_t i = 0; i + 2 < mesh.indices.Count(); i += 3) {
    const uint32_t v[3] = {mesh.indices.At(size_t(i)), mesh.indices.At(size_t(i) + 1),
                           mesh.indices.At(size_t(i) + 2)};
    const TangentVec3 e1 = TangentSub(position(v[1]), position(v[0]));
    const TangentVec3 e2 = TangentSub(position(v[2]), position(v[0]));
    const auto t0 = uv(v[0]), t1 = uv(v[1]), t2 = uv(v[2]);
    const float du1 = t1[0] - t0[0], dv1 = t1[1] - t0[1];
    const float du2 = t2[0] - t0[0], dv2 = t2[1] - t0[1];
    // Worked case: edges e1=(1,0,0) and e2=(0,1,0) with UVs (0,0), (1,0), (0,1) give du1=1, dv1=0,
    // du2=0, dv2=1 and det=1, so t=(1,0,0) and b=(0,1,0).
    const float det = du1 * dv2 - du2 * dv1;
    // Triangles whose UVs are collinear or repeated have no usable UV basis and add nothing.
    if (std::fabs(det) < 1e-12f) continue;
    const float r = 1.0f / det;
    const TangentVec3 t{(e1[0] * dv2 - e2[0] * dv1) * r, (e1[1] * dv2 - e2[1] * dv1) * r,
                        (e1[2] * dv2 - e2[2] * dv1) * r};
    const TangentVec3 b{(e2[0] * du1 - e1[0] * du2) * r, (e2[1] * du1 - e1[1] * du2) * r,
                        (e2[2] * du1 - e1[2] * du2) * r};
    // Each triangle adds its unnormalised frame to all three of its vertices, so triangles with
    // larger frame vectors weigh more in the sum.
    for (uint32_t k : v) {
      for (int c = 0; c < 3; ++c) {
        frames.tangents[k][size_t(c)] += t[size_t(c)];
        frames.binormals[k][size_t(c)] += b[size_t(c)];
      }
    }
  }
  return frames;
}

// Perpendicular to the normal where the mesh has normals.
void FinishTangentFrames(const CZyMesh& mesh, TangentFrames& frames) {
  const CZyVertex& f = *mesh.format;
  for (size_t v = 0; v < frames.tangents.size(); ++v) {
    // A vertex that no triangle touched, or whose sums cancelled, gets the tangent (1,0,0).
    TangentVec3 t = TangentNormalized(frames.tangents[v], TangentVec3{1, 0, 0});
    if (f.normals) {
      const float* p = &mesh.vertices[v * size_t(f.stride) + size_t(f.NormalOffset())];
      const TangentVec3 normal =
          TangentNormalized(TangentVec3{p[0], p[1], p[2]}, TangentVec3{0, 0, 1});
      const float d = TangentDot(normal, t);
      // The normal's component is removed from the tangent, which is then normalised again; a
      // tangent parallel to the normal leaves a zero vector and falls back to (1,0,0).
      t = TangentNormalized(
          TangentVec3{t[0] - normal[0] * d, t[1] - normal[1] * d, t[2] - normal[2] * d},
          TangentVec3{1, 0, 0});
      const TangentVec3 b = TangentCross(normal, t);
      // The binormal is the cross product of normal and tangent, flipped when it points against
      // the summed binormal, which keeps the handedness the UVs gave.
      frames.binormals[v] =
          TangentDot(b, frames.binormals[v]) < 0 ? TangentVec3{-b[0], -b[1], -b[2]} : b;
    } else {
      // Without normals, the summed binormal is only normalised and is not made perpendicular to
      // the tangent.
      frames.binormals[v] = TangentNormalized(frames.binormals[v], TangentVec3{0, 1, 0});
    }
    frames.tangents[v] = t;
  }
}

void LayOutTangents(CZyMesh& mesh, const TangentFrames& frames, bool binormals) {
  const CZyVertex old = *mesh.format;
  CZyVertex now = old;
  now.tangents = 1;
  if (binormals) now.binormals = 1;
  now.stride = now.ComputeStride();
  // These are the floats before the tail: the position, then a three-float slot for each of
  // normal, tangent and binormal that is present. The tail is the rest of the old stride. With
  // normals only and a stride of 8, the tail is 2 floats, moved from offset 6 to offset 12 when
  // tangents and binormals are added.
  const size_t old_tail = size_t(3 + 3 * (old.normals + old.tangents + old.binormals));
  const size_t new_tail = size_t(3 + 3 * (now.normals + now.tangents + now.binormals));
  const size_t tail = size_t(old.stride) - old_tail;
  std::vector<float> out(size_t(now.stride) * size_t(mesh.vertexCount));
  for (size_t v = 0; v < size_t(mesh.vertexCount); ++v) {
    const float* in = &mesh.vertices[v * size_t(old.stride)];
    float* to = &out[v * size_t(now.stride)];
    for (size_t c = 0; c < 3; ++c) to[c] = in[c];
    if (now.normals) {
      for (size_t c = 0; c < 3; ++c) to[3 + c] = in[3 + c];
    }
    const TangentVec3& t = frames.tangents[v];
    for (size_t c = 0; c < 3; ++c) to[size_t(now.TangentOffset()) + c] = t[c];
    if (now.binormals) {
      // An old binormal is kept when binormals were not asked for; otherwise the computed one is
      // written.
      const bool keep = old.binormals && !binormals;
      for (size_t c = 0; c < 3; ++c) {
        to[size_t(now.BinormalOffset()) + c] =
            keep ? in[size_t(old.BinormalOffset()) + c] : frames.binormals[v][c];
      }
    }
    for (size_t c = 0; c < tail; ++c) to[new_tail + c] = in[old_tail + c];
  }
  *mesh.format = now;
  mesh.vertices = std::move(out);
  mesh.strideBytes = now.stride * 4;
  mesh.floatCount = now.stride * mesh.vertexCount;
}

}  // namespace

TangentResult EnsureMeshTangents(CZyMesh& mesh, int set, bool binormals) {
  const CZyVertex* f = mesh.format.get();
  // The tangents already count as present when they exist and binormals are either not asked for
  // or also there; in that case the mesh is not touched.
  if (f && f->tangents && (!binormals || f->binormals)) return TangentResult::kPresent;
  if (!TangentsBuildable(mesh, set)) return TangentResult::kUnable;
  TangentFrames frames = SumTriangleFrames(mesh, set);
  FinishTangentFrames(mesh, frames);
  LayOutTangents(mesh, frames, binormals);
  // Buffers made from the old layout are dropped and the mesh is marked unprepared, so they are
  // made again from the new vertices.
  mesh.DropBuffers();
  mesh.prepared = false;
  return TangentResult::kBuiltNow;
}

}  // namespace zy
