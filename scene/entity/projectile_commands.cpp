// DoProjectile launches a projectile entity: a visual, the PROJECTILE
// movement and collision models, one collision object carrying the hit
// scripts, a burst along its z axis and a lifetime; with a range and no
// gravity it also makes an instant ray test at launch. SimProjectile makes
// only the instant test and runs the launch script, launching nothing.
//
// Arguments (from 0): shooter, size, visual, burst z, spawn offset, weight,
// gravity factor, aerodynamics, instant range, lifetime ms, entity-hit
// script, world-hit script, launch script; then either a matrix dyn (14
// arguments) or puid, visual, node (16) for the start matrix, else the camera.
#include <string>

#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_command_support.hpp"
#include "scene/entity/entity_transforms.hpp"
#include "scene/entity/script_placeholders.hpp"
#include "scene/entity/visual_instance.hpp"
#include "scene/records/visual_db.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// This is passed to the ray cast as its reach, alongside the filter uid and self uid.
constexpr float kEntityReach = 9999999.0f;

// These are the launch values read from the arguments; fields keep these defaults when an argument
// is absent, and ReadStart always replaces start.
struct Launch {
  float size = 0.0f;
  float burst = 0.0f;
  float offset = 0.0f;
  float weight = 0.0f;
  float gravityFactor = 1.0f;
  float aerodynamics = 0.0f;
  float range = 0.0f;
  uint32_t filterUid = 0;
  Matrix4 start = kIdentityMatrix4;
};


// Arguments 1 .. 8 that are present; absent ones keep the body defaults.
bool ReadNumbers(const CommandCall& call, Launch& launch) {
  // Fields and indices pair up by position (size from 1, burst from 3, and so on up to range from
  // 8); index 2 is skipped because it holds the visual.
  float* fields[] = {&launch.size,          &launch.burst,        &launch.offset, &launch.weight,
                     &launch.gravityFactor, &launch.aerodynamics, &launch.range};
  const int indices[] = {1, 3, 4, 5, 6, 7, 8};
  for (size_t i = 0; i < std::size(indices); ++i) {
    // Absent arguments are skipped, but a present one that is not a finite number aborts the whole
    // command.
    if (indices[i] >= call.Count()) continue;
    const std::optional<float> value = FiniteArg(call, indices[i]);
    if (!value) return false;
    *fields[i] = *value;
  }
  return true;
}

bool ReadShooter(const EntityCommandContext& context, const CommandCall& call, Launch& launch) {
  // An empty shooter name leaves filterUid at 0.
  if (call.Arg(0).empty()) return true;
  const ZyEntity* shooter = context.entities->FindByName(call.Arg(0));
  if (!shooter) {
    LogLinePair(CommandMessage(call, u"cannot find specified entity for filter uid"), call.Arg(0));
    return false;
  }
  // The shooter's collision filter uid goes to the projectile and to the ray cast.
  launch.filterUid = shooter->collision.filterUid;
  return true;
}

bool NodeMatrix(const EntityCommandContext& context, const CommandCall& call, Matrix4& out) {
  // Any failure in the chain from puid to entity to bound visual to node produces one log line
  // naming all three arguments.
  const std::optional<uint32_t> puid = ParsePuid(call.Arg(13));
  ZyEntity* entity = puid ? context.entities->FindByPuid(*puid) : nullptr;
  ZyBoundVisual* bound = entity ? entity->FindVisual(call.Arg(14)) : nullptr;
  const ZyNode* node = bound ? bound->instance->FindNode(call.Arg(15)) : nullptr;
  if (!node) {
    LogLinePair(CommandMessage(call, u"entity/vis/node"),
                call.Arg(13) + u"/" + call.Arg(14) + u"/" + call.Arg(15));
    return false;
  }
  // World matrices are refreshed first so the node's matrix reflects the entity's current matrix
  // and the current camera.
  UpdateVisualWorldMatrices(*entity, context.camera());
  out = node->worldMatrix;
  return true;
}

bool ReadStart(const EntityCommandContext& context, const CommandCall& call, Launch& launch) {
  // The exact argument count selects the start: 16 uses a node, 14 uses a dyn matrix, and any
  // other count uses the camera. For example, with 15 arguments argument 13 is ignored.
  if (call.Count() == 16) return NodeMatrix(context, call, launch.start);
  if (call.Count() != 14) {
    launch.start = context.camera();
    return true;
  }
  DynMatrix matrix;
  // An unknown id and a matrix with non-finite entries both abort with the same message.
  if (!call.Processor().DynValues().GetMatrix(call.Arg(13), matrix) || !IsFiniteMatrix(matrix)) {
    LogLinePair(CommandMessage(call, u"getvalue cannot find id"), call.Arg(13));
    return false;
  }
  launch.start = matrix;
  return true;
}

// The instant test runs from `from` to the start matrix applied to
// (0, 0, ±range), the sign of the burst giving the direction.
std::optional<ProjectileHit> InstantTest(const EntityCommandContext& context, const Launch& launch,
                                         const Point3& from, uint32_t self_uid) {
  // A negative burst flies backwards, so the ray is also cast along -z.
  const float reach = launch.burst < 0.0f ? -launch.range : launch.range;
  const Point3 to = TransformPoint(launch.start, {0.0f, 0.0f, reach});
  // Without a ray-cast callback the test reports no hit, but the launch script still gets $SIM.
  if (!context.rayCast) return std::nullopt;
  return context.rayCast(from, to, launch.filterUid, self_uid, kEntityReach);
}

void QueueLaunchScript(const CommandCall& call, bool tested, const std::optional<ProjectileHit>& hit,
                       const std::u16string& this_name) {
  const std::u16string& script = call.Arg(12);
  if (script.empty()) return;
  std::vector<Placeholder> placeholders{{u"$THIS", this_name}};
  // $SIM is added with an empty value to mark that the instant test ran.
  if (tested) placeholders.push_back({u"$SIM", u""});
  if (hit) {
    placeholders.push_back({u"$SIMNAME", hit->name});
    // Hit kind 1 becomes "1"; any other kind becomes "2".
    placeholders.push_back({u"$SIMTYPE", hit->kind == 1 ? u"1" : u"2"});
  }
  call.Processor().PostCommandText(SubstitutePlaceholders(script, placeholders));
}

ZyEntity& AddProjectile(const EntityCommandContext& context, const CommandCall& call,
                        const ZyVisual& visual, const Launch& launch) {
  // The empty name makes the world name the projectile after its uid when it is added, and that
  // name is what the launch script receives as $THIS.
  auto entity = std::make_unique<ZyEntity>(std::u16string(), context.nowMs());
  entity->Bind(MakeVisualInstance(visual));
  ZyPhysicsBody& body = entity->body;
  body.movementModel = kModelProjectile;
  body.burstForce = {0.0f, 0.0f, launch.burst};
  // EditTuning gives this body its own tuning, so these settings leave the shared defaults
  // untouched.
  ZyBodyTuning& tuning = body.EditTuning();
  tuning.weight = launch.weight;
  tuning.gravityFactor = launch.gravityFactor;
  tuning.aerodynamics = launch.aerodynamics;
  const ZyCommandProcessor& commands = call.Processor();
  entity->collision.model = commands.LookupKeyword(KeywordMap::kPhysicsModel, u"PROJECTILE");
  entity->collision.filterUid = launch.filterUid;
  ZyCollisionObject& object = entity->collision.objects.emplace_back();
  object.name = u"T1";
  object.size = launch.size;
  object.halfSize = launch.size * 0.5f;
  ZyCollisionEvent once;
  // One event value is reused for both lists; push_back stores a copy, so reassigning the script
  // afterwards does not change the event already stored.
  once.repeatMode = commands.LookupKeyword(KeywordMap::kCollisionKind, u"REPEAT_NONE");
  once.script = call.Arg(10);
  if (!once.script.empty()) object.entityEvents.push_back(once);
  once.script = call.Arg(11);
  if (!once.script.empty()) object.worldEvents.push_back(once);
  Matrix4 matrix = launch.start;
  // The spawn offset moves along the start matrix's own z axis before the matrix becomes the
  // entity's placement.
  TranslateLocal(matrix, {0.0f, 0.0f, launch.offset});
  entity->SetMatrixAndResetMotion(matrix);
  const int32_t lifetime = call.Int(9);
  // A lifetime of 0 or less leaves the self-delete fields unset.
  if (lifetime > 0) {
    entity->selfDeleteStartMs = context.frameTimeMs();
    entity->selfDeleteLifetimeMs = static_cast<uint32_t>(lifetime);
  }
  return *context.entities->Add(std::move(entity));
}

void DoProjectile(const EntityCommandContext& context, const CommandCall& call) {
  // Only six arguments are required; later ones fall back to the Launch defaults or the camera
  // start.
  if (!call.RequireArgs(6)) return;
  Launch launch;
  if (!ReadShooter(context, call, launch)) return;
  const ZyVisual* visual = context.visuals->FindByName(call.Arg(2));
  if (!visual) {
    LogLinePair(u"DoProjectile cannot find specified visual", call.Arg(2));
    return;
  }
  // Numbers and the start are read after the visual lookup and before anything is created, so a
  // bad number or start never adds an entity.
  if (!ReadNumbers(call, launch) || !ReadStart(context, call, launch)) return;
  const ZyEntity& projectile = AddProjectile(context, call, *visual, launch);
  // The straight ray test runs only when the gravity factor is exactly 0.
  const bool tested = launch.range > 0.0f && launch.gravityFactor == 0.0f;
  std::optional<ProjectileHit> hit;
  // The ray starts at the entity's position after the offset, and the projectile's own uid is
  // passed as the self uid.
  if (tested) hit = InstantTest(context, launch, projectile.Position(), projectile.Uid());
  QueueLaunchScript(call, tested, hit, projectile.Name());
}

void SimProjectile(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(6)) return;
  Launch launch;
  if (!ReadShooter(context, call, launch) || !ReadNumbers(call, launch) ||
      !ReadStart(context, call, launch)) {
    return;
  }
  Matrix4 matrix = launch.start;
  TranslateLocal(matrix, {0.0f, 0.0f, launch.offset});
  // Unlike DoProjectile, gravity is not checked here, so any positive range is tested.
  const bool tested = launch.range > 0.0f;
  std::optional<ProjectileHit> hit;
  // No entity exists, so the self uid is 0 and the ray starts at the offset point of the start
  // matrix.
  if (tested) hit = InstantTest(context, launch, MatrixPosition(matrix), 0);
  // $THIS is the shooter argument as given, which may be empty.
  QueueLaunchScript(call, tested, hit, call.Arg(0));
}

}  // namespace

void RegisterProjectileCommands(ZyCommandProcessor& commands, const EntityContextPtr& context) {
  RegisterEntityHandlers(commands, context,
                         {{u"DoProjectile", DoProjectile}, {u"SimProjectile", SimProjectile}});
}

}  // namespace zy
