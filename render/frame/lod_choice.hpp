// Which level of a mesh with sub-meshes an item draws. The mesh is the finest
// level, its sub-meshes the coarser ones; the mesh's LOD type picks by region
// (0), by cross-fading between levels (1) or by switch distance (2). A
// sub-mesh's switch distance is the x of its bounds maximum.
#pragma once

#include <vector>

#include "base/matrix4.hpp"

namespace zy {

class CZyMesh;

inline constexpr float kCrossFadeHalfWidth = 7.5f;
inline constexpr float kCrossFadeWidth = 15.0f;

struct LodInput {
  Point3 itemPosition;
  Point3 cameraPosition;
  float distance = 0.0f;  // d: the item distance times the LOD distance factor
  float regionFactor = 1.0f;
};

// A level that fades in beside the drawn one: its alpha reference is to be
// lowered by (1 - blend)^3 x the fade strength.
struct FadingLevel {
  CZyMesh* mesh;
  float blend;
};

struct LodChoice {
  CZyMesh* drawn = nullptr;
  // 1: drawn as authored; otherwise the drawn level's alpha reference is
  // to be lowered by blend^3 x the fade strength.
  float blend = 1.0f;
  std::vector<FadingLevel> fadingIn;  // cross-fade only; reused between calls
};

// Fills `choice` for a mesh with sub-meshes (a mesh without any draws itself).
void ChooseLod(CZyMesh& mesh, const LodInput& input, LodChoice& choice);

// The alpha reference after lowering by `amount` x strength, never below 0.
float LoweredAlphaReference(float alpha_reference, float amount, float strength);

}  // namespace zy
