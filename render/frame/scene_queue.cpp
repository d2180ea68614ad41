// Queueing one mesh: filters, distance, level of detail, then one item per
// drawn level with its placement, fade and bucket.
#include "render/frame/scene_queue.hpp"

#include "platform/log.hpp"
#include "render/frame/distance_fade.hpp"
#include "render/frame/item_placement.hpp"
#include "render/gl/gl_state_cache.hpp"
#include "scene/animation/node_animation.hpp"
#include "scene/mesh/mesh.hpp"
#include "scene/records/visual.hpp"

namespace zy {
namespace {

// Shared by ItemDistance and QueueMesh, so both agree on which distances already carry the LOD
// distance factor.
bool StraightLineDistance(const CZyMesh& mesh) { return mesh.lodType == 1 || mesh.lodType == 2; }

void ApplyNodeColor(MaterialColorValues& color, const MeshQueueOptions& options) {
  // The tint scales all four diffuse components, alpha included. For example, alpha 0.8 with tint
  // alpha 0.5 gives 0.4.
  if (options.tint) {
    for (size_t i = 0; i < 4; ++i) color.diffuse[i] *= (*options.tint)[i];
  }
  if (!options.opacity) return;
  const float alpha = *options.opacity;
  // A set opacity replaces the diffuse alpha outright, overriding any tinted alpha.
  color.diffuse[3] = alpha;
  if (color.blendMode == kBlendModeAdd) {
    color.ambient[3] = alpha;
    color.specular[3] = alpha;
    color.emission[3] = alpha;
  } else if (alpha < 1.0f && color.blendMode == kBlendModeNone) {
    color.blendMode = kBlendModeAlpha;  // drawn in the transparent pass
  }
}

MeshQueueOptions NodeOptions(const ZyNode& node, const MeshQueueOptions& options) {
  MeshQueueOptions with = options;
  if (const ZyNodeAnimation* animation = node.Animation()) {
    // An animated node's tint and opacity replace the caller's values rather than combining with
    // them.
    with.tint = animation->DiffuseTint();
    with.opacity = animation->Opacity();
  }
  return with;
}

}  // namespace

SceneQueue::SceneQueue(RenderQueue& queue, RenderItemPool& pool, FrameLights& lights,
                       GlStateCache& cache)
    : m_queue(queue), m_pool(pool), m_lights(lights), m_cache(cache) {}

// LOD types 1 and 2 measure straight from the camera, scaled by the LOD
// distance factor; the others by depth along the view.
float SceneQueue::ItemDistance(const CZyMesh& mesh, const Point3& position) const {
  if (StraightLineDistance(mesh)) {
    return CameraDistance(m_view, position) * m_view.lodDistanceFactor;
  }
  return ViewDepth(m_view, position);
}

bool SceneQueue::QueueMesh(CZyMesh& mesh, const Matrix16& world, const MeshQueueOptions& options) {
  if (mesh.hidden) return false;
  const int8_t shadow_pass = m_cache.ShadowPassState();
  // With a positive shadow pass state, only meshes whose shadow state equals it are queued; zero
  // or negative states queue everything.
  if (shadow_pass > 0 && options.shadowState != shadow_pass) return false;
  const Point3 position = MatrixPosition(world);
  // A reference point moves where distance is measured from; the LOD choice still gets the mesh's
  // own position.
  const float distance = ItemDistance(mesh, options.referencePoint.value_or(position));
  // The LOD distance carries the factor exactly once. For example, factor 2 and view depth 10 give
  // 20 for the LOD, while the item keeps 10 for fading and the queue.
  const float d = StraightLineDistance(mesh) ? distance : distance * m_view.lodDistanceFactor;
  ChooseLod(mesh, {position, m_view.position, d, m_view.regionFactor}, m_lod);
  bool queued = false;
  for (const FadingLevel& level : m_lod.fadingIn) {
    // A level fading in with blend 0.25 has its alpha reference lowered by 0.75.
    queued |= Emit(*level.mesh, mesh, world, distance, options, 1.0f - level.blend);
  }
  // The drawn level is lowered only while its own blend is short of 1.
  const std::optional<float> lower_by =
      m_lod.blend != 1.0f ? std::optional<float>(m_lod.blend) : std::nullopt;
  queued |= Emit(*m_lod.drawn, mesh, world, distance, options, lower_by);
  return queued;
}

bool SceneQueue::Emit(CZyMesh& level, const CZyMesh& owner, const Matrix16& world, float distance,
                      const MeshQueueOptions& options, std::optional<float> lower_by) {
  // A level without a material is skipped before it takes a pool item.
  if (!level.material) return false;
  RenderItem* item = Acquire();
  if (!item) return false;
  item->mesh = &level;
  item->world = world;
  item->distance = distance;
  item->renderOrderHint = options.renderOrderHint;
  item->timeOffset = options.timeOffset;
  item->color = level.material->EffectiveColor();
  ApplyNodeColor(item->color, options);
  if (lower_by) {
    item->color.alphaReference =
        LoweredAlphaReference(item->color.alphaReference, *lower_by, owner.lodFadeStrength);
  }
  // Only the owner's first sub-mesh turns to face the camera.
  if (owner.billboardFirstLevel && !owner.subMeshes.empty() && owner.subMeshes[0].get() == &level) {
    TurnToCamera(item->world, m_view.position);
  }
  if (level.followCamera > 0) {
    FollowCamera(item->world, m_view.position, level.followCamera);
    // The distance is remeasured from the moved placement unless a reference point fixed it.
    if (!options.referencePoint) item->distance = ItemDistance(level, MatrixPosition(item->world));
  }
  const FadeOutcome fade = ApplyDistanceFade(*level.material, item->distance, item->color);
  if (fade == FadeOutcome::kFaded && item->color.blendMode == kBlendModeNone) {
    item->color.blendMode = kBlendModeAlpha;  // drawn in the transparent pass
  }
  // Copied after every colour change, so the bucket matches the final blend mode.
  item->blendMode = item->color.blendMode;
  const uint32_t texture = level.material->slots[0].glTexture;
  // A dropped or refused item goes back to the pool, relying on it being the last one acquired.
  if (fade == FadeOutcome::kDropped || !m_queue.Add(*item, texture, m_nodeCounter)) {
    m_pool.ReturnLast();
    return false;
  }
  return true;
}

RenderItem* SceneQueue::Acquire() {
  RenderItem* item = m_pool.Acquire();
  // The flag keeps a full pool from logging once for every remaining mesh.
  if (!item && !m_fullLogged) {
    LogLineNumber(u"Render queue full, further meshes are not drawn in the frame; items:",
                  static_cast<long long>(RenderItemPool::kCapacity));
    m_fullLogged = true;
  }
  return item;
}

void SceneQueue::QueueVisual(const ZyVisual& visual, const MeshQueueOptions& options) {
  // The counter counts down through the nodes: a visual with three nodes gives 2, 1 and 0 in
  // order. Nodes without a mesh still use up a number.
  m_nodeCounter = static_cast<int>(visual.NodeCount());
  for (const auto& node : visual.Nodes()) {
    --m_nodeCounter;
    if (node->Mesh()) QueueMesh(*node->Mesh(), node->worldMatrix, NodeOptions(*node, options));
  }
  // Reset so meshes queued outside a visual pass 0.
  m_nodeCounter = 0;
}

}  // namespace zy
