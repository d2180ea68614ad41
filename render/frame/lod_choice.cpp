// The three level choices.
#include "render/frame/lod_choice.hpp"

#include <algorithm>

#include "scene/mesh/mesh.hpp"

namespace zy {
namespace {

bool Contains(const ZyBox& box, float factor, const Point3& offset, const Point3& p) {
  return p.x >= box.min.x * factor + offset.x && p.x <= box.max.x * factor + offset.x &&
         p.y >= box.min.y * factor + offset.y && p.y <= box.max.y * factor + offset.y &&
         p.z >= box.min.z * factor + offset.z && p.z <= box.max.z * factor + offset.z;
}

float SwitchDistance(const CZyMesh& level) { return level.bounds.max.x; }

// The first region the camera is outside of.
CZyMesh* ChooseRegion(CZyMesh& mesh, const LodInput& in) {
  for (const auto& level : mesh.subMeshes) {
    if (!Contains(level->bounds, in.regionFactor, in.itemPosition, in.cameraPosition)) {
      return level.get();
    }
  }
  return &mesh;
}

CZyMesh* ChooseSwitch(CZyMesh& mesh, const LodInput& in) {
  for (const auto& level : mesh.subMeshes) {
    if (SwitchDistance(*level) < in.distance) return level.get();
  }
  return &mesh;
}

// Levels whose fade band holds d fade in beside the drawn one; the first
// level already passed by more than half a band is drawn.
void ChooseCrossFade(CZyMesh& mesh, const LodInput& in, LodChoice& choice) {
  const float d = in.distance;
  for (const auto& level : mesh.subMeshes) {
    const float h = SwitchDistance(*level);
    if (h < d - kCrossFadeHalfWidth) {
      choice.drawn = level.get();
      return;
    }
    if (h - kCrossFadeHalfWidth < d && d <= h + kCrossFadeHalfWidth) {
      choice.blend = (d - (h - kCrossFadeHalfWidth)) / kCrossFadeWidth;
      choice.fadingIn.push_back({level.get(), choice.blend});
    }
  }
  choice.drawn = &mesh;
}

}  // namespace

void ChooseLod(CZyMesh& mesh, const LodInput& input, LodChoice& choice) {
  choice.drawn = &mesh;
  choice.blend = 1.0f;
  choice.fadingIn.clear();
  if (mesh.subMeshes.empty()) return;
  switch (mesh.lodType) {
    case 0:
      choice.drawn = ChooseRegion(mesh, input);
      break;
    case 1:
      ChooseCrossFade(mesh, input, choice);
      break;
    case 2:
      choice.drawn = ChooseSwitch(mesh, input);
      break;
    default:
      break;  // unknown types draw the finest level
  }
}

float LoweredAlphaReference(float alpha_reference, float amount, float strength) {
  return std::max(0.0f, alpha_reference - amount * amount * amount * strength);
}

}  // namespace zy
