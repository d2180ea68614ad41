// Collision-detect modifiers on the physics step.
#include "sim/collision/collision_detect_step.hpp"

#include <optional>

#include "scene/animation/node_animation.hpp"
#include "scene/entity/entity_transforms.hpp"
#include "sim/collision/collision_detect.hpp"

namespace zy {
namespace {

// Caps the walk up the parent frames. A chain still unfinished after this many steps is taken as a
// loop.
constexpr int kDetectFrameDepth = 64;

// The node's frame (its last pose, transform modifier included) under its
// parents and its instance's base; nullopt for a chain too deep to be sound.
std::optional<Matrix4> DetectNodeWorld(const ZyEntity& entity, const ZyBoundVisual& bound,
                                       const ZyNode& node) {
  // Starts from the node's own frame and multiplies each parent's matrix on the right, walking up
  // to the root.
  Matrix4 matrix = node.Frame().matrix;
  const ZyFrame* parent = node.Frame().Parent();
  for (int depth = 0; parent && depth < kDetectFrameDepth; ++depth) {
    matrix = Multiply(matrix, parent->matrix);
    parent = parent->Parent();
  }
  // A parent still left means the depth cap stopped the walk. The node then gets no frame and is
  // not tested.
  if (parent) return std::nullopt;
  // The last factor places the visual's attachment base under the entity's matrix.
  return Multiply(matrix, AttachmentBase(entity, bound, entity.Matrix()));
}

void DetectAtNode(CollisionScene& scene, ZyNodeAnimation& animation, Point3 position) {
  for (ZyModifier& modifier : animation.Modifiers().Items()) {
    auto* data = std::get_if<CollisionDetectData>(&modifier.data);
    if (modifier.kind != kModifierCollisionDetect || !data) continue;
    // On a modifier's first step there is no previous position, so the sphere sweeps from where it
    // is now and does not move. The position is stored before the test, so the next step sweeps
    // from here whether or not this one touched.
    const Point3 previous = data->previous.value_or(position);
    data->previous = position;
    if (const std::optional<WorldTouch> touch =
            DetectWorldTouch(scene, previous, position, data->radius)) {
      // Each touching modifier posts its own script. Several modifiers on one node may each post
      // in the same step.
      scene.Post(CollisionDetectScript(data->script, *touch));
    }
  }
}

}  // namespace

void RunCollisionDetectModifiers(CollisionScene& scene, ZyEntity& entity) {
  // Begin is given the entity once, before any of its nodes is tested.
  scene.Begin(entity);
  for (const ZyBoundVisual& bound : entity.Visuals()) {
    if (!bound.instance) continue;
    for (const auto& node : bound.instance->Nodes()) {
      ZyNodeAnimation* animation = node->Animation();
      // Nodes without an animation or without a collision-detect modifier skip the frame
      // computation entirely.
      if (!animation || !animation->Modifiers().Find(kModifierCollisionDetect)) continue;
      const std::optional<Matrix4> world = DetectNodeWorld(entity, bound, *node);
      if (world) DetectAtNode(scene, *animation, MatrixPosition(*world));
    }
  }
}

}  // namespace zy
