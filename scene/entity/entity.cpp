// Entity state changes: teleports, visual binding and removal, attachments
// and bounds.
#include "scene/entity/entity.hpp"

#include <algorithm>
#include <unordered_set>

#include "base/slot_pool.hpp"
#include "scene/animation/entity_animation.hpp"
#include "scene/records/upper_key.hpp"

namespace zy {
namespace {

constexpr size_t kEntitiesPerBlock = 128;

// Never destroyed: entities may outlive any static in the program.
SlotPool& EntityPool() {
  // The pool is reached through a pointer that is never deleted, so no static destructor runs for
  // it.
  static SlotPool* pool = new SlotPool(sizeof(ZyEntity), alignof(ZyEntity), kEntitiesPerBlock);
  return *pool;
}

}  // namespace

void* ZyEntity::operator new(size_t size) {
  // Only allocations of exactly sizeof(ZyEntity) use pool slots; larger derived classes use the
  // global heap.
  return size == sizeof(ZyEntity) ? EntityPool().Take() : ::operator new(size);
}

void ZyEntity::operator delete(void* memory, size_t size) {
  if (!memory) return;
  // The size matches the one passed to new, so memory goes back to the allocator it came from.
  if (size == sizeof(ZyEntity)) {
    EntityPool().Give(memory);
  } else {
    ::operator delete(memory);
  }
}

// m_motion is declared before `body`, so it is built first and `body` can refer into it.
ZyEntity::ZyEntity(std::u16string name, uint32_t created_ms)
    : m_motion(std::make_unique<ZyEntityMotion>()),
      body(m_motion->body),
      m_name(std::move(name)),
      m_createdMs(created_ms) {
  // Ground contact and the last step both count from creation.
  body.lastGroundContactMs = created_ms;
  body.lastStepMs = created_ms;
}

// Attached instances go first: they point into the instances they hang from.
ZyEntity::~ZyEntity() {
  for (auto it = m_visuals.rbegin(); it != m_visuals.rend(); ++it) it->instance.reset();
}

ZyEntityAnimation& ZyEntity::EnsureAnimation() {
  if (!m_animation) m_animation = std::make_unique<ZyEntityAnimation>();
  return *m_animation;
}

void ZyEntity::SetPosition(Vector3 position) {
  // Moves the matrix, then aligns the body with it, so the physics step does not read the jump as
  // velocity.
  SetMatrixPosition(Matrix(), position);
  ResetMotion();
}

void ZyEntity::SetMatrixAndResetMotion(const Matrix4& matrix) {
  Matrix() = matrix;
  ResetMotion();
}

void ZyEntity::ResetMotion() {
  body.position = Position();
  body.previousPosition = body.position;
  body.previousTransform = Matrix();
  body.velocity = {};
  body.previousVelocity = {};
}

ZyBoundVisual& ZyEntity::Bind(std::unique_ptr<ZyVisual> instance, Attachment attachment,
                              ZyFrame* link_frame, ZyVisual* link_visual) {
  ZyBoundVisual bound;
  bound.instance = std::move(instance);
  bound.attachment = attachment;
  bound.linkFrame = link_frame;
  // linkVisual is kept only together with a link frame.
  bound.linkVisual = link_frame ? link_visual : nullptr;
  // Indexes only grow and are not reused after a removal.
  bound.index = m_nextVisualIndex++;
  m_visuals.push_back(std::move(bound));
  RebuildBounds();
  // The reference is invalidated by a later Bind that reallocates the vector, or by any removal.
  return m_visuals.back();
}

ZyBoundVisual* ZyEntity::FindVisual(std::u16string_view name) {
  // Both sides are compared in upper-key form, which makes the lookup ignore case.
  const std::u16string key = UpperKey(name);
  for (ZyBoundVisual& bound : m_visuals) {
    if (bound.instance && bound.instance->Key() == key) return &bound;
  }
  return nullptr;
}

size_t ZyEntity::RemoveVisualsIf(const std::function<bool(const ZyBoundVisual&)>& match) {
  std::unordered_set<const ZyVisual*> doomed;
  for (const ZyBoundVisual& bound : m_visuals) {
    if (match(bound)) doomed.insert(bound.instance.get());
  }
  // Whatever hangs from a doomed instance goes too, to any depth.
  for (bool grew = !doomed.empty(); grew;) {
    // Each pass adds one more level of attachments and repeats until a pass adds none; instances
    // already doomed are not counted twice.
    grew = false;
    for (const ZyBoundVisual& bound : m_visuals) {
      if (bound.linkVisual && doomed.count(bound.linkVisual) && !doomed.count(bound.instance.get())) {
        doomed.insert(bound.instance.get());
        grew = true;
      }
    }
  }
  if (doomed.empty()) return 0;
  std::erase_if(m_visuals,
                [&doomed](const ZyBoundVisual& bound) { return doomed.count(bound.instance.get()); });
  RebuildBounds();
  // The count includes the attachments removed along with the matched instances.
  return doomed.size();
}

size_t ZyEntity::MoveAttachments(const ZyFrame* from, ZyFrame* to, ZyVisual* to_visual) {
  size_t moved = 0;
  if (!from || !to) return 0;
  for (ZyBoundVisual& bound : m_visuals) {
    // An instance cannot hang from one of its own nodes.
    if (bound.linkFrame != from || bound.instance.get() == to_visual) continue;
    // The attachment becomes kNode even if it was kCamera before.
    bound.attachment = Attachment::kNode;
    bound.linkFrame = to;
    bound.linkVisual = to_visual;
    ++moved;
  }
  return moved;
}

void ZyEntity::RebuildBounds() {
  // Rebuilt from scratch. The box stays allocated after the last instance goes; only m_hasBounds
  // is cleared.
  m_hasBounds = false;
  for (const ZyBoundVisual& bound : m_visuals) {
    if (!bound.instance) continue;
    if (m_hasBounds) {
      m_bounds->Extend(bound.instance->bounds);
      continue;
    }
    if (!m_bounds) m_bounds = std::make_unique<ZyBox>();
    *m_bounds = bound.instance->bounds;
    m_hasBounds = true;
  }
}

const ZyBox& ZyEntity::Bounds() const {
  static const ZyBox kNoBounds;
  // Before any box is made this returns a default box. After that it returns the last box built,
  // even when HasBounds is false.
  return m_bounds ? *m_bounds : kNoBounds;
}

ZyProperties& ZyEntity::EnsureProperties() {
  if (!m_properties) m_properties = std::make_unique<ZyProperties>();
  return *m_properties;
}

}  // namespace zy
