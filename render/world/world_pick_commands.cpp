// Picking through the camera, and the priority query at a point.
#include "render/world/world_pick_commands.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "base/rotation.hpp"
#include "platform/log.hpp"
#include "render/gl/state_manager.hpp"
#include "render/world/pick_ray.hpp"
#include "scene/entity/entity_command_support.hpp"
#include "scene/world/scene_pick.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_priority.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// Registers five script commands that share one PickState, so a range set by
// Set3Dfrom2DSelectionRange applies to later screen picks. Screen picks build a ray from the
// camera through the pixel with the current perspective, then search world and entities along it.
// The projectile shoots from the camera eye along its -Z. Results go into script values named by
// the arguments, and a pick that finds nothing or cannot be made still stores the default result.
constexpr float kPickWorldReach = 9999999.0f;
constexpr char16_t kPickStoreFailed[] =
    u"ProcessPendingCommands- Get3DSelectionFrom2D setvalue cannot find id:";

struct PickState {
  WorldPickContext context;
  float rayLength = 10000.0f;  // Set3Dfrom2DSelectionRange
};
using SharedPick = std::shared_ptr<PickState>;

// A point is stored as an identity matrix moved to it.
Matrix4 PointMatrix(Point3 p) {
  Matrix4 m = kIdentityMatrix4;
  SetMatrixPosition(m, p);
  return m;
}

ScenePick PickAtScreen(PickState& pick, float x, float y) {
  ZyStateManager& state = *pick.context.state;
  const std::optional<Matrix16> projection = state.Projection().Perspective();
  if (!projection) return {};
  const std::optional<PickRay> ray =
      PickRayThrough(state.CameraTransform(), *projection, state.ScreenWidth(),
                     state.ScreenHeight(), x, y, pick.rayLength);
  if (!ray) return {};
  // The gate is held only for the search, after the ray has been built from the state.
  std::optional<WorldGate::Hold> hold;
  if (pick.context.gate) hold.emplace(*pick.context.gate, WorldGate::Phase::kCommand);
  PickOptions options;
  options.worldReach = kPickWorldReach;
  // Entities are limited to the ray length while world objects use the large reach above.
  options.entityReach = pick.rayLength;
  return PickAlongSegment(*pick.context.world, pick.context.entities, ray->start, ray->end,
                          options);
}

// A finite length above 0, else "<command> range must be above 0::<text>".
std::optional<float> PickRangeArg(const CommandCall& call, int index) {
  const float range = float(call.Float(index));
  // NaN fails the comparison and infinity the finiteness test, so both are refused along with 0
  // and negatives.
  if (range > 0.0f && std::isfinite(range)) return range;
  LogLinePair(std::u16string(call.Name()) + u" range must be above 0:", call.Arg(index));
  return std::nullopt;
}

// Name, kind, point, normal and part, into the values named from `first` on.
void StorePick(const CommandCall& call, int first, const ScenePick& pick) {
  DynValueSystem& values = CommandValues(call);
  // At most five targets, and no more than the call has: with first 2 and four arguments, only
  // name and kind are stored.
  for (int i = first; i < call.Count() && i < first + 5; ++i) {
    const std::u16string& target = call.Arg(i);
    bool stored = false;
    switch (i - first) {
      case 0: stored = values.SetValue(target, pick.name); break;
      case 1: stored = values.SetFromInt(target, pick.kind); break;
      case 2: stored = SetDynMatrix(values, target, PointMatrix(pick.point)); break;
      case 3: stored = SetDynMatrix(values, target, PointMatrix(pick.normal)); break;
      default: stored = values.SetValue(target, pick.part); break;
    }
    // A failed store is logged and the remaining targets are still tried.
    if (!stored) LogLinePair(kPickStoreFailed, target);
  }
}

void Get3DSelectionFrom2D(PickState& pick, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  const std::optional<PointerPosition> pointer =
      pick.context.pointer ? pick.context.pointer() : std::nullopt;
  ScenePick found;
  // With no pointer callback or no position, the default ScenePick is still stored.
  if (pointer) found = PickAtScreen(pick, float(pointer->x), float(pointer->y));
  StorePick(call, 0, found);
}

void Get3DSelectionFrom2DXY(PickState& pick, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  const float x = float(call.Float(0));
  const float y = float(call.Float(1));
  ScenePick found;
  if (std::isfinite(x) && std::isfinite(y)) found = PickAtScreen(pick, x, y);
  StorePick(call, 2, found);
}

// range, name target, kind target [, point [, normal [, node]]]: an
// instant shot from the camera eye straight ahead (its -Z), `range` long,
// that passes through the camera entity.
void CamInvisibleProjectile(PickState& pick, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  const std::optional<float> range = PickRangeArg(call, 0);
  if (!range) return;
  const Matrix4 camera = pick.context.state->CameraTransform();
  const Point3 start = MatrixPosition(camera);
  // The camera's -Z turned into world space, normalised, then scaled by the range.
  const Point3 end = start + Normalized(RotateDirection(camera, {0.0f, 0.0f, -1.0f})) * *range;
  ScenePick found;
  {
    std::optional<WorldGate::Hold> hold;
    if (pick.context.gate) hold.emplace(*pick.context.gate, WorldGate::Phase::kCommand);
    PickOptions options;
    options.entityReach = *range;
    // Without a callback, selfUid keeps its default.
    if (pick.context.cameraEntityUid) options.selfUid = pick.context.cameraEntityUid();
    found = PickAlongSegment(*pick.context.world, pick.context.entities, start, end, options);
  }
  StorePick(call, 1, found);
}

void Set3Dfrom2DSelectionRange(PickState& pick, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  // An invalid range is logged and the previous length is kept.
  if (const std::optional<float> range = PickRangeArg(call, 0)) pick.rayLength = *range;
}

void GetPriorityWorldObject(PickState& pick, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  DynMatrix at;
  // The first argument must name a matrix value; its position is the query point.
  if (!CommandValues(call).GetMatrix(call.Arg(0), at)) {
    LogLinePair(u"GetPriorityWorldObject invalid type request:", call.Arg(0));
    return;
  }
  std::u16string name;
  {
    std::optional<WorldGate::Hold> hold;
    if (pick.context.gate) hold.emplace(*pick.context.gate, WorldGate::Phase::kCommand);
    const ZyWorldObject* winner =
        PriorityWorldObject(*pick.context.world, MatrixPosition(at), call.Arg(1));
    // The name is copied while the gate is held; with no winner the empty name is still stored.
    if (winner) name = winner->Name();
  }
  if (!CommandValues(call).SetValue(call.Arg(2), name)) {
    LogLinePair(u"GetPriorityWorldObject setvalue cannot find id:", call.Arg(2));
  }
}

}  // namespace

void RegisterWorldPickCommands(ZyCommandProcessor& commands, WorldPickContext context) {
  const SharedPick pick = std::make_shared<PickState>(PickState{std::move(context)});
  using Handler = void (*)(PickState&, const CommandCall&);
  const std::pair<const char16_t*, Handler> table[] = {
      {u"Get3DSelectionFrom2D", Get3DSelectionFrom2D},
      {u"Get3DSelectionFrom2DXY", Get3DSelectionFrom2DXY},
      {u"Set3Dfrom2DSelectionRange", Set3Dfrom2DSelectionRange},
      {u"CamInvisibleProjectile", CamInvisibleProjectile},
      {u"GetPriorityWorldObject", GetPriorityWorldObject},
  };
  for (const auto& entry : table) {
    const Handler handler = entry.second;
    // Each lambda holds a copy of the shared pointer, so the state lives as long as any registered
    // handler.
    commands.RegisterHandler(entry.first,
                             [pick, handler](const CommandCall& call) { handler(*pick, call); });
  }
}

}  // namespace zy
