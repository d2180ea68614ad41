// ZyEntity: a named, scriptable object of the world. Its matrix is its
// world transform; it owns the visual instances bound to it (each
// drawn with the entity's matrix, from a node of another bound instance, or
// from the camera), its properties, its physics body, its collision set-up
// and its automation. The entity database numbers and files it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/entity/entity_automation.hpp"
#include "scene/entity/entity_collision.hpp"
#include "scene/entity/entity_motion.hpp"
#include "scene/entity/entity_properties.hpp"
#include "scene/entity/physics_body.hpp"
#include "scene/records/box.hpp"
#include "scene/records/frame.hpp"
#include "scene/records/light.hpp"
#include "scene/records/visual.hpp"

namespace zy {

class ZyEntityAnimation;  // scene/animation/entity_animation.hpp

enum class Attachment : int32_t {
  kNone = 0,    // drawn with the entity's matrix
  kNode = 1,    // below a node frame of another bound visual
  kCamera = 2,  // below the camera (or a node of a camera-bound visual)
};

struct ZyBoundVisual {
  std::unique_ptr<ZyVisual> instance;
  Attachment attachment = Attachment::kNone;
  ZyFrame* linkFrame = nullptr;    // a node frame of `linkVisual`; not owned
  ZyVisual* linkVisual = nullptr;  // another instance bound to the same entity
  int32_t index = 0;
  bool renderFilter = false;  // set: the renderer skips this visual
};

class ZyEntity {
 public:
  static constexpr int32_t kDefaultType = 1;

  explicit ZyEntity(std::u16string name = {}, uint32_t created_ms = 0);
  virtual ~ZyEntity();
  ZyEntity(const ZyEntity&) = delete;
  ZyEntity& operator=(const ZyEntity&) = delete;
  // Entities (not derived classes) come from a pool: made and removed in
  // numbers, they reuse each other's memory and lie close together.
  static void* operator new(size_t size);
  static void operator delete(void* memory, size_t size);

  const std::u16string& Name() const { return m_name; }
  void SetName(std::u16string name) { m_name = std::move(name); }
  uint32_t Uid() const { return m_uid; }
  void SetUid(uint32_t uid) { m_uid = uid; }
  int32_t Type() const { return m_type; }
  // Only before the entity is added: the database files it by type.
  void SetType(int32_t type) { m_type = type; }
  uint32_t Puid() const { return m_puid; }
  void SetPuid(uint32_t puid) { m_puid = puid; }
  uint32_t CreatedMs() const { return m_createdMs; }

  Matrix4& Matrix() { return m_motion->matrix; }
  const Matrix4& Matrix() const { return m_motion->matrix; }
  Vector3 Position() const { return MatrixPosition(Matrix()); }
  // The body and the matrix, where the physics step finds them.
  ZyEntityMotion& Motion() { return *m_motion; }
  // Moves the entity there and forgets its motion (a teleport, not a push).
  void SetPosition(Vector3 position);
  void SetMatrixAndResetMotion(const Matrix4& matrix);
  // Previous position and transform := the current ones; velocity := 0.
  void ResetMotion();

  // Appends the instance and rebuilds the bounds.
  ZyBoundVisual& Bind(std::unique_ptr<ZyVisual> instance, Attachment attachment = Attachment::kNone,
                      ZyFrame* link_frame = nullptr, ZyVisual* link_visual = nullptr);
  const std::vector<ZyBoundVisual>& Visuals() const { return m_visuals; }
  std::vector<ZyBoundVisual>& Visuals() { return m_visuals; }
  // The first bound instance of that visual name (any case), or nullptr.
  ZyBoundVisual* FindVisual(std::u16string_view name);
  ZyVisual* PrimaryVisual() const {
    return m_visuals.empty() ? nullptr : m_visuals.front().instance.get();
  }
  // Removes the matching instances and every instance attached to a node of
  // a removed one (their link would dangle); returns how many went.
  size_t RemoveVisualsIf(const std::function<bool(const ZyBoundVisual&)>& match);
  // Attaches (kNode) every instance linked to `from` to `to` of `to_visual`
  // instead; returns how many moved.
  size_t MoveAttachments(const ZyFrame* from, ZyFrame* to, ZyVisual* to_visual);
  bool HasBounds() const { return m_hasBounds; }
  const ZyBox& Bounds() const;

  ZyProperties* Properties() { return m_properties.get(); }
  ZyProperties& EnsureProperties();

  // Lifetime 0 never expires; otherwise the entity is due once more than
  // the lifetime has passed since the start (unsigned, wrap-safe).
  bool SelfDeleteDue(uint32_t now_ms) const {
    return selfDeleteLifetimeMs > 0 && selfDeleteLifetimeMs < now_ms - selfDeleteStartMs;
  }

  uint32_t selfDeleteStartMs = 0;
  uint32_t selfDeleteLifetimeMs = 0;
  float popOutRadius = 0.0f;  // 0: always drawn
  float fade = 1.0f;          // the renderer's fade state
  bool slowMotionFilter = false;
  ZyEntityCollision collision;
  std::unique_ptr<ZyEntityAutomation> automation;
  // Entity-level modifiers (its light is one) and animation managers;
  // made on first use.
  ZyEntityAnimation* Animation() const { return m_animation.get(); }
  ZyEntityAnimation& EnsureAnimation();

 private:
  std::unique_ptr<ZyEntityMotion> m_motion;  // made before `body`, which lives in it

 public:
  ZyPhysicsBody& body;

 private:
  void RebuildBounds();

  std::u16string m_name;
  uint32_t m_uid = 0;
  int32_t m_type = kDefaultType;
  uint32_t m_puid = 0;
  uint32_t m_createdMs = 0;
  std::vector<ZyBoundVisual> m_visuals;
  int32_t m_nextVisualIndex = 0;
  bool m_hasBounds = false;
  std::unique_ptr<ZyBox> m_bounds;  // made with the first bounds: most entities have none
  std::unique_ptr<ZyProperties> m_properties;
  std::unique_ptr<ZyEntityAnimation> m_animation;
};

}  // namespace zy
