// Per-frame statistics: how many real GL state changes each cached state
// kind made this frame (redundant sets are filtered and not counted), and
// what the frame drew. Reset when a frame begins.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zy {

enum class StateKind {
  kBlendMode,
  kAlphaTest,
  kAlphaReference,
  kAlphaToCoverage,
  kLineWidth,
  kColorTracking,
  kColorTrackingMode,
  kShadeMode,
  kDepthFunction,
  kBackPolygonMode,
  kCullFace,
  kTextureUnit,
  kTextureEnvMode,
  kLodBias,
  kTexture,
  kVertexBuffer,
  kMaterial,
  kLighting,
  kCount
};

struct FrameStats {
  std::array<uint32_t, static_cast<size_t>(StateKind::kCount)> changes{};
  uint32_t triangles = 0;
  uint32_t particles = 0;

  void Reset() { *this = FrameStats{}; }
  void Count(StateKind kind) { ++changes[static_cast<size_t>(kind)]; }
  uint32_t Changes(StateKind kind) const { return changes[static_cast<size_t>(kind)]; }
};

}  // namespace zy
