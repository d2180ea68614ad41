// ZyNodeAnimation: what one node of an entity's visual instance plays and
// carries: its playing channels and its modifiers. Each frame it turns the
// node's frame matrix into the blended pose of its channels, adjusted by
// its matrix-stage modifiers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/vector3.hpp"
#include "scene/animation/playing_channel.hpp"
#include "scene/modifier/modifier.hpp"

namespace zy {

class ZyNode;

struct PlayOptions {
  float weight = 1.0f;
  bool loop = true;
  uint32_t fadeMs = kDefaultFadeMs;
  std::u16string next;      // played when a non-looping channel has run out
  bool keepOthers = false;  // blend with what plays instead of fading it out
};

class ZyNodeAnimation {
 public:
  // False when the node has no channel of that name. A channel already
  // playing only takes the new weight (its time runs on); a new one fades
  // in while the others fade out over its fade length (unless kept).
  bool Play(const ZyNode& node, std::u16string_view name, const PlayOptions& options);
  // The node's frame matrix := its pose at `now_ms` (instance time).
  void Animate(ZyNode& node, uint32_t now_ms);
  // The product of its DIFFUSE modifiers, which multiplies the node mesh's
  // colour when it is queued; nullopt: none.
  std::optional<Rgba> DiffuseTint() const;
  void StopAll() { m_channels.clear(); }

  const std::vector<PlayingChannel>& Channels() const { return m_channels; }
  const PlayingChannel* FindPlaying(std::u16string_view name) const;
  ModifierList& Modifiers() { return m_modifiers; }
  const ModifierList& Modifiers() const { return m_modifiers; }
  // The blended opacity track of this frame, when a channel has one.
  std::optional<float> Opacity() const { return m_opacity; }

 private:
  void UpdateWeights(uint32_t now_ms);
  void StartFollowers(const ZyNode& node);
  Matrix4 ApplyMatrixModifiers(Matrix4 animated) const;

  std::vector<PlayingChannel> m_channels;
  ModifierList m_modifiers;
  std::optional<float> m_opacity;
};

// Column-vector T x Rz x Ry x Rx x S in the engine's row-vector matrices:
// scale first, then the turns about X, Y and Z (degrees), then the move.
Matrix4 ComposeLocalMatrix(Vector3 rotation, Vector3 translation, Vector3 scale);

}  // namespace zy
