// Stripping vertex components: the vertex array is rebuilt without them,
// every other component kept in layout order.
#include <array>
#include <vector>

#include "scene/mesh/mesh_processing.hpp"

namespace zy {
namespace {

// One component of the layout: its width in floats and whether it stays.
struct Span {
  // Width of this component in floats per vertex; it is 0 when the format lacks the component,
  // because the format count is multiplied by the component's size.
  int32_t floats;
  bool keep;
};

// Spans follow the order the layout stores components: position (always 3 floats, always kept),
// normals, tangents, binormals, colour, texture sets, deformation. The widths come from the format
// before Strip clears its counts, so they describe the old layout. For example, one each of
// normals, tangents, binormals, colour and texture sets with no deformation gives 3+3+3+3+4+2 = 18
// floats.
std::array<Span, 7> LayoutSpans(const CZyVertex& f, bool drop_tangents, bool drop_colour) {
  return {{{3, true},
           {3 * f.normals, true},
           {3 * f.tangents, !drop_tangents},
           {3 * f.binormals, !drop_tangents},
           {4 * f.colour, !drop_colour},
           {2 * f.texCoordSets, true},
           {8 * f.deformation, true}}};
}

// The read pointer always advances by each span's width, and only kept spans are copied, so
// dropped spans are skipped. The caller must have checked that the vertices hold vertexCount times
// the old stride.
std::vector<float> RebuildVertices(const CZyMesh& mesh, const std::array<Span, 7>& spans,
                                   int32_t new_stride) {
  std::vector<float> out;
  out.reserve(size_t(mesh.vertexCount) * size_t(new_stride));
  const float* vertex = mesh.vertices.data();
  for (int32_t v = 0; v < mesh.vertexCount; ++v) {
    for (const Span& span : spans) {
      if (span.keep) out.insert(out.end(), vertex, vertex + span.floats);
      vertex += span.floats;
    }
  }
  return out;
}

bool Strip(CZyMesh& mesh, bool drop_tangents, bool drop_colour) {
  if (!mesh.format) return false;
  CZyVertex& f = *mesh.format;
  // Nothing changes unless a component asked to be dropped is actually in the format.
  const bool present = (drop_tangents && (f.tangents || f.binormals)) || (drop_colour && f.colour);
  if (!present || mesh.vertexCount < 0) return false;
  // This size check uses the old stride, the one RebuildVertices walks.
  if (mesh.vertices.size() < size_t(mesh.vertexCount) * size_t(f.stride)) return false;
  // The working copy is folded in first, so the stripped array keeps the vertices that drawing
  // showed.
  if (!mesh.workingCopy.empty() && mesh.workingCopy.size() == mesh.vertices.size()) {
    mesh.vertices = mesh.workingCopy;
  }
  // The spans are captured before the counts are cleared; afterwards they would report width 0 and
  // nothing would be skipped.
  const auto spans = LayoutSpans(f, drop_tangents, drop_colour);
  if (drop_tangents) f.tangents = f.binormals = 0;
  if (drop_colour) f.colour = 0;
  // In the 18-float example, dropping tangents and binormals gives 3+3+4+2 = 12.
  f.stride = f.ComputeStride();
  mesh.vertices = RebuildVertices(mesh, spans, f.stride);
  // This is 4 bytes per float of the new layout. For the 12-float example: 12 + 16 + 8 + 12 = 48
  // bytes.
  mesh.strideBytes = 12 * (f.normals + f.tangents + f.binormals) + 16 * f.colour +
                     32 * f.deformation + 8 * f.texCoordSets + 12;
  mesh.floatCount = f.stride * mesh.vertexCount;
  // A working copy is rebuilt only if one existed, and it becomes the new array so its length
  // matches the vertices.
  const bool had_working_copy = !mesh.workingCopy.empty();
  mesh.DropBuffers();
  mesh.workingCopy = had_working_copy ? mesh.vertices : std::vector<float>();
  return true;
}

}  // namespace

bool StripTangentsBinormals(CZyMesh& mesh) { return Strip(mesh, true, false); }

bool StripColour(CZyMesh& mesh) { return Strip(mesh, false, true); }

}  // namespace zy
