// ZyModifier: a named effect on a node or an entity (a transform, a light,
// a colour, a sound or script trigger ...). The kind is the number of the
// modifier kind keyword map; the data is the kind's own record. A node and
// an entity each keep an ordered list; the list owns its modifiers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/matrix4.hpp"
#include "scene/particles/particle_copy.hpp"
#include "scene/records/light.hpp"
#include "scene/records/material_color.hpp"

namespace zy {

enum ModifierKind : int32_t {
  kModifierTransform = 0,
  kModifierMaterial = 1,
  kModifierLight = 2,
  kModifierDiffuse = 3,
  kModifierSoundTrigger = 4,
  kModifierForce = 5,
  kModifierColAllAxisRoll = 6,
  kModifierScriptTrigger = 7,
  kModifierParticle = 8,
  kModifierScriptSpeedTrigger = 9,
  kModifier3dTrailEffect = 10,
  kModifierCollisionDetect = 11,
  kModifierColAxisRollAnim = 12,
  kModifierCharona = 13,
  kModifierVvTwist = 14,
  kModifierTransformAfterRot = 15,
  kModifierVfTurn = 16,
};
inline constexpr int32_t kModifierKindCount = 17;

struct TransformModifierData {
  Matrix4 matrix = kIdentityMatrix4;
};

// A light placed at the node (or entity) each frame.
struct LightModifierData {
  std::unique_ptr<ZyLight> light;
};

struct DiffuseModifierData {
  Rgba rgba{1.0f, 1.0f, 1.0f, 1.0f};
};

// Plays a 3D sound at the node: while `animation` plays on the node with
// its time inside [windowStartMs, windowEndMs], once per interval; without
// an animation once per interval, a sound that does not loop only once.
struct SoundTriggerData {
  std::u16string sound;
  std::u16string animation;
  uint32_t windowStartMs = 0;
  uint32_t windowEndMs = 0;
  uint32_t intervalMs = 0;
  bool loop = false;
  bool played = false;
  uint32_t lastPlayedMs = 0;
};

// Queues its script once each time the named animation's time on the node
// passes `timeMs` (on every loop of a looping one); without an animation,
// once `timeMs` has passed since the modifier was added.
struct ScriptTriggerData {
  std::u16string script;
  std::u16string animation;
  uint32_t timeMs = 0;
  uint32_t addedMs = 0;
  std::optional<uint32_t> lastElapsedMs;  // the animation time seen the frame before
  bool fired = false;
};

// Evaluated by the physics step (scene/modifier/speed_trigger.hpp).
struct SpeedTriggerData {
  float minimum = 0.0f;
  float maximum = 0.0f;
  uint32_t intervalMs = 0;
  uint32_t lastCheckMs = 0;
  bool inRange = false;
  bool repeat = false;
  std::u16string script;
  Point3 rememberedPosition;
  bool remembered = false;
};

// A sphere at the node tested against the world objects each physics step.
struct CollisionDetectData {
  float radius = 1.0f;
  std::u16string script;
  std::optional<Point3> previous;
};

// A running copy of a particle system following the node. The frame pass
// updates it once per drawn frame (a frame may queue several views).
struct ParticleModifierData {
  std::unique_ptr<ZyParticleSystemCopy> copy;
  std::optional<uint32_t> updatedFrameMs;
};

using ModifierData = std::variant<std::monostate, TransformModifierData, LightModifierData,
                                  DiffuseModifierData, SoundTriggerData, ScriptTriggerData,
                                  SpeedTriggerData, CollisionDetectData, ParticleModifierData>;

struct ZyModifier {
  std::u16string name;
  int32_t kind = kModifierTransform;
  ModifierData data;
};

class ModifierList {
 public:
  ZyModifier& Add(int32_t kind, ModifierData data, std::u16string name = {});
  // The first modifier of the kind, or nullptr.
  ZyModifier* Find(int32_t kind);
  const ZyModifier* Find(int32_t kind) const;
  // Removes every modifier of the kind; returns how many went.
  size_t RemoveKind(int32_t kind);
  size_t Count(int32_t kind) const;
  bool Empty() const { return m_items.empty(); }
  size_t Size() const { return m_items.size(); }
  std::vector<ZyModifier>& Items() { return m_items; }
  const std::vector<ZyModifier>& Items() const { return m_items; }

  // The kind's data of the first modifier of that kind.
  template <typename T>
  T* FindData(int32_t kind) {
    ZyModifier* found = Find(kind);
    return found ? std::get_if<T>(&found->data) : nullptr;
  }

 private:
  std::vector<ZyModifier> m_items;
};

// A node keeps one TRANSFORM: the existing one's matrix is overwritten.
void SetTransformModifier(ModifierList& list, const Matrix4& matrix);

}  // namespace zy
