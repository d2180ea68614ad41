// An entity's collision set-up: its collision type (which per-step
// procedure runs, a physics-model keyword value), and the spheres and rays
// hung on nodes of its visuals, each with its last test result and the
// event scripts a contact queues. The collision layer (sim/collision/)
// runs the procedures and fills the results; this is only the record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/vector3.hpp"

namespace zy {

// Values of the collision-kind keyword map.
enum CollisionKind : int32_t {
  kColSphere = 0,
  kColSphereRayOnly = 1,
  kColRay = 2,
  kColStandRay = 3,
  kColTandem = 4,
  kColWheel = 5,
  kColFilterByType = 6,
  kColFilterByName = 7,
  kColFilterAll = 8,
  kColFilterById = 9,
  kColRepeatNone = 10,
  kColRepeatTime = 11,
  kColRepeatDiffId = 12,
  kColRepeatAlways = 13,
  kColLegFront = 14,
  kColLegBack = 15,
};

// Contact kinds of a hit (the "$TYPE" of its event).
enum CollisionContact : int32_t { kContactNone = 0, kContactEntity = 1, kContactWorld = 2 };

// Script text queued on a contact that passes the filter and repeat rule.
struct ZyCollisionEvent {
  std::u16string script;
  int32_t filter = kColFilterAll;
  int32_t filterValue = 0;        // BYTYPE: entity type; BYID: world object id
  std::u16string filterName;      // BYNAME: entity name
  int32_t repeatMode = kColRepeatNone;
  int32_t repeatValue = 0;        // REPEAT_TIME: milliseconds between firings
  // Running state of the repeat rule.
  bool fired = false;
  uint32_t lastFiredMs = 0;
  int64_t lastContactId = -1;     // entity uid or world object id of the last firing
};

struct ZyCollisionObject {
  std::u16string name;            // the identifier events name it by
  int32_t kind = kColSphere;
  float size = 0.0f;              // sphere radius or ray length
  float halfSize = 0.0f;
  std::u16string visualName;
  int32_t nodeIndex = -1;         // in the named visual; -1: none
  int32_t secondIndex = -1;
  bool adjustsMotion = false;     // f1: the contact also takes the motion into it away
  bool dropsVertical = false;     // f2: corrections keep the vertical position
  bool groundContact = true;      // f3: a hit counts as ground contact
  bool keepsVertical = false;     // kept for scripts; nothing reads it yet
  float secondaryLength = 0.0f;   // ray offset or tandem distance
  uint8_t hit = 0;                // set by the last test
  Point3 hitPoint;
  Point3 testStart;
  Point3 testEnd;
  Point3 hitNormal;
  float springCompression = 0.0f; // wheels: the last step's penetration
  int32_t contactKind = kContactNone;  // of the last event-producing hit
  bool enabled = true;
  bool reported = true;
  std::vector<ZyCollisionEvent> entityEvents;
  std::vector<ZyCollisionEvent> worldEvents;
};

struct ZyEntityCollision {
  int32_t model = 0;              // a physics-model keyword value (PROJECTILE ...)
  uint32_t filterUid = 0;         // what this entity's shots ignore
  float size = 0.0f;              // SetCollisionType's value: the sphere procedure's radius
  bool passthrough = false;       // other entities' tests do not see this one
  bool testsWorld = true;         // CollisionSettings: this entity's tests see the world
  bool testsEntities = true;      // ... and the other entities
  std::vector<ZyCollisionObject> objects;

  ZyCollisionObject* Find(std::u16string_view name) {
    for (ZyCollisionObject& object : objects) {
      if (object.name == name) return &object;
    }
    return nullptr;
  }
};

}  // namespace zy
