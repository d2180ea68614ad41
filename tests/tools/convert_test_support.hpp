// Helpers of the converter tests: a scratch folder with the model files a
// test writes, a small glTF writer (one buffer, inlined as a data URI), and
// ways to look at the built meshes by vertex position rather than by an
// order the importer is free to choose.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/scratch_folder.hpp"
#include "render/texture_test_images.hpp"
#include "scene/records/visual.hpp"
#include "support/captured_log.hpp"
#include "tools/dvb_convert/convert.hpp"
#include "tools/dvb_convert/convert_options.hpp"

namespace zy::testing {

inline std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? uint8_t(bytes[i + k]) : 0);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Builds one glTF 2.0 document: data added through the Add functions lands
// in a single buffer; the test writes meshes, nodes, materials and images
// as JSON around the accessor and buffer-view numbers it gets back.
class GltfWriter {
 public:
  int AddFloats(const std::vector<float>& values, const std::string& type, int components) {
    const int view = AddView(Raw(values), "34962");
    std::string bounds;
    if (type == "VEC3") bounds = Bounds(values, components);
    return AddAccessor(view, 5126, int(values.size()) / components, type, bounds);
  }
  int AddIndices(const std::vector<uint16_t>& values) {
    const int view = AddView(Raw(values), "34963");
    return AddAccessor(view, 5123, int(values.size()), "SCALAR", "");
  }
  // A buffer view holding encoded image bytes (for "bufferView" images).
  int AddImageBytes(const std::string& bytes) { return AddView(bytes, ""); }

  // The whole document; `rest` holds the other top-level members, each
  // followed by a comma.
  std::string Json(const std::string& rest) const {
    return "{\"asset\":{\"version\":\"2.0\"}," + rest + "\"buffers\":[{\"byteLength\":" +
           std::to_string(m_buffer.size()) + ",\"uri\":\"data:application/octet-stream;base64," +
           Base64(m_buffer) + "\"}],\"bufferViews\":[" + Join(m_views) + "],\"accessors\":[" +
           Join(m_accessors) + "]}";
  }

 private:
  template <typename T>
  static std::string Raw(const std::vector<T>& values) {
    std::string bytes(values.size() * sizeof(T), '\0');
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
  }
  static std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
    return out;
  }
  static std::string Bounds(const std::vector<float>& v, int components) {
    std::string min = "[", max = "[";
    for (int c = 0; c < components; ++c) {
      float lo = v[size_t(c)], hi = v[size_t(c)];
      for (size_t i = size_t(c); i < v.size(); i += size_t(components)) {
        lo = std::min(lo, v[i]);
        hi = std::max(hi, v[i]);
      }
      min += (c ? "," : "") + std::to_string(lo);
      max += (c ? "," : "") + std::to_string(hi);
    }
    return ",\"min\":" + min + "],\"max\":" + max + "]";
  }
  int AddView(const std::string& bytes, const std::string& target) {
    while (m_buffer.size() % 4) m_buffer += '\0';
    std::string view = "{\"buffer\":0,\"byteOffset\":" + std::to_string(m_buffer.size()) +
                       ",\"byteLength\":" + std::to_string(bytes.size());
    if (!target.empty()) view += ",\"target\":" + target;
    m_views.push_back(view + "}");
    m_buffer += bytes;
    return int(m_views.size()) - 1;
  }
  int AddAccessor(int view, int component_type, int count, const std::string& type,
                  const std::string& bounds) {
    m_accessors.push_back("{\"bufferView\":" + std::to_string(view) + ",\"componentType\":" +
                          std::to_string(component_type) + ",\"count\":" + std::to_string(count) +
                          ",\"type\":\"" + type + "\"" + bounds + "}");
    return int(m_accessors.size()) - 1;
  }

  std::string m_buffer;
  std::vector<std::string> m_views;
  std::vector<std::string> m_accessors;
};

// A unit triangle in the XY plane facing +Z, with coordinates and normals.
struct Triangle {
  std::vector<float> positions{0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<float> normals{0, 0, 1, 0, 0, 1, 0, 0, 1};
  std::vector<float> uvs{0, 0, 1, 0, 0, 1};
  std::vector<float> colours;  // RGBA per vertex when set
};

// The triangle's primitive; `material` is a material index or -1.
inline std::string Primitive(GltfWriter& gltf, const Triangle& t, int material) {
  std::string attributes = "\"POSITION\":" + std::to_string(gltf.AddFloats(t.positions, "VEC3", 3)) +
                           ",\"NORMAL\":" + std::to_string(gltf.AddFloats(t.normals, "VEC3", 3));
  if (!t.uvs.empty()) {
    attributes += ",\"TEXCOORD_0\":" + std::to_string(gltf.AddFloats(t.uvs, "VEC2", 2));
  }
  if (!t.colours.empty()) {
    attributes += ",\"COLOR_0\":" + std::to_string(gltf.AddFloats(t.colours, "VEC4", 4));
  }
  std::string primitive = "{\"attributes\":{" + attributes +
                          "},\"indices\":" + std::to_string(gltf.AddIndices({0, 1, 2}));
  if (material >= 0) primitive += ",\"material\":" + std::to_string(material);
  return primitive + "}";
}

// One mesh, placed by the given nodes (JSON array members; node 0 is the
// scene's root); `extra` holds further top-level members, each followed by
// a comma.
inline std::string TriangleDocument(const Triangle& t, const std::string& nodes,
                                   const std::string& extra = "", int material = -1) {
  GltfWriter gltf;
  const std::string primitive = Primitive(gltf, t, material);
  return gltf.Json("\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[" + nodes +
                   "],\"meshes\":[{\"primitives\":[" + primitive + "]}]," + extra);
}

// A triangle whose material's base colour texture is a 2 x 2 pattern PNG
// held in the buffer, under the image name given.
inline std::string EmbeddedTextureDocument(const std::string& image_name) {
  GltfWriter gltf;
  const int view = gltf.AddImageBytes(testing::PngBytes(testing::PatternImage(2, 2, true)));
  const std::string primitive = Primitive(gltf, Triangle{}, 0);
  return gltf.Json(
      "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"Tri\",\"mesh\":0}],"
      "\"meshes\":[{\"primitives\":[" + primitive + "]}],"
      "\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.5,0.25,1.0,1.0],"
      "\"baseColorTexture\":{\"index\":0}}}],"
      "\"textures\":[{\"source\":0}],"
      "\"images\":[{\"name\":\"" + image_name + "\",\"bufferView\":" + std::to_string(view) +
      ",\"mimeType\":\"image/png\"}],");
}

// A model folder, an output folder and the captured log of one conversion.
class ConvertFixture : public ::testing::Test {
 protected:
  std::string Write(const std::string& relative, const std::string& bytes) {
    return m_scratch.MakeFile(relative, bytes);
  }
  ConvertOptions Options(const std::string& input, const std::string& output = "out/model.dvb") {
    ConvertOptions options;
    options.input = m_scratch.Path() / input;
    options.output = m_scratch.Path() / output;
    return options;
  }
  std::filesystem::path Out(const std::string& relative = "") const {
    return relative.empty() ? m_scratch.Path() / "out" : m_scratch.Path() / "out" / relative;
  }
  // Every file below the scratch folder, relative to it.
  std::set<std::string> AllFiles() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_scratch.Path())) {
      if (entry.is_regular_file()) {
        files.insert(std::filesystem::relative(entry.path(), m_scratch.Path()).string());
      }
    }
    return files;
  }

  ScratchFolder m_scratch;
  CapturedLog m_log;
};

// The floats of the vertex at `position` (first match), optionally with
// the given normal; empty when there is none.
inline std::vector<float> VertexAt(const CZyMesh& mesh, Point3 position,
                                   std::optional<Point3> normal = std::nullopt) {
  const auto near = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
  const size_t stride = size_t(mesh.format->stride);
  for (size_t at = 0; at + stride <= mesh.vertices.size(); at += stride) {
    const float* v = &mesh.vertices[at];
    if (!near(v[0], position.x) || !near(v[1], position.y) || !near(v[2], position.z)) continue;
    if (normal && !(near(v[3], normal->x) && near(v[4], normal->y) && near(v[5], normal->z))) continue;
    return std::vector<float>(v, v + stride);
  }
  return {};
}

// Every triangle, placed by `frame`, turns its front (counter-clockwise)
// the way its first vertex's normal points.
inline void ExpectFrontFacesAlongNormals(const CZyMesh& mesh, const Matrix4& frame) {
  const size_t stride = size_t(mesh.format->stride);
  const auto placed = [&](uint32_t i, int offset, float w) -> Point3 {
    const float* v = &mesh.vertices[i * stride + size_t(offset)];
    float out[3];
    for (size_t c = 0; c < 3; ++c) {
      out[c] = v[0] * frame[c] + v[1] * frame[4 + c] + v[2] * frame[8 + c] + w * frame[12 + c];
    }
    return {out[0], out[1], out[2]};
  };
  for (int t = 0; t + 2 < mesh.indices.Count(); t += 3) {
    const Point3 a = placed(mesh.indices.At(size_t(t)), 0, 1);
    const Point3 b = placed(mesh.indices.At(size_t(t) + 1), 0, 1);
    const Point3 c = placed(mesh.indices.At(size_t(t) + 2), 0, 1);
    const Point3 n = placed(mesh.indices.At(size_t(t)), 3, 0);
    const Point3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    const Point3 face{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    EXPECT_GT(face.x * n.x + face.y * n.y + face.z * n.z, 0.0f) << "triangle " << t / 3;
  }
}

}  // namespace zy::testing
