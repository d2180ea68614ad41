// An imported scene -> one ZyVisual. The model's node tree is flattened:
// every mesh a node holds becomes an engine node named after it, whose frame
// (and bind matrix) is the node's whole placement in the model, so nothing
// depends on frames being chained at draw time. Static geometry only:
// animations and skins are not carried over.
#pragma once

#include <memory>
#include <string>

#include <assimp/scene.h>

#include "base/matrix4.hpp"
#include "scene/records/visual.hpp"
#include "tools/dvb_convert/texture_export.hpp"

namespace zy {

struct VisualSettings {
  std::u16string name;
  float scale = 1.0f;  // world feet per model unit
  bool zUp = false;    // turn the model's +Z to the engine's +Y
};

// Logs one line and returns nullptr when a texture cannot be exported or
// the scene holds no mesh with triangles.
std::unique_ptr<ZyVisual> BuildVisual(const aiScene& scene, const VisualSettings& settings,
                                      TextureExporter& textures);

// assimp's matrices act on column vectors; the engine's on row vectors.
Matrix4 ToMatrix4(const aiMatrix4x4& m);

}  // namespace zy
