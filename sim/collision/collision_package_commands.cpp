// Collision packages: preset sets of collision objects on nodes of a base
// visual, each object named like its node.
//
// SetCollisionPackage(entity, package, base visual [, size])
// SetColPackageToPuid(puid, package, base visual [, size])
//
// BODY: tandem rays ID_TANDEM1 and ID_TANDEM2, spheres HEAD and FRONTBODY
// (radius = size). 4POINT: wheels WHEEL1 .. WHEEL4 (radius = size).
// 4LEG: legs LEG_FRONT and LEG_BACK (leg height = size). The size is 1
// when not given. A missing part adds nothing of the package.
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_world.hpp"
#include "script/command_processor.hpp"
#include "sim/collision/collision_command_support.hpp"

namespace zy {
namespace {

constexpr float kDefaultPackageSize = 1.0f;

struct PackagePart {
  const char16_t* id;
  int32_t kind;
  const char16_t* failure;  // logged with the command's arguments
};

struct CollisionPackage {
  const char16_t* name;
  std::vector<PackagePart> parts;
};

const std::vector<CollisionPackage>& CollisionPackages() {
  static const std::vector<CollisionPackage> packages = {
      {u"BODY",
       {{u"ID_TANDEM1", kColTandem, u"SetCollisionPackage AddCollisionTandemRay Failed"},
        {u"ID_TANDEM2", kColTandem, u"SetCollisionPackage AddCollisionTandemRay Failed"},
        {u"HEAD", kColSphere, u"SetCollisionPackage HEAD AddCollisionSphere Failed"},
        {u"FRONTBODY", kColSphere, u"SetCollisionPackage FRONTBODY AddCollisionSphere Failed"}}},
      {u"4POINT",
       {{u"WHEEL1", kColWheel, u"SetCollisionPackage WHEEL1 Failed"},
        {u"WHEEL2", kColWheel, u"SetCollisionPackage WHEEL2 Failed"},
        {u"WHEEL3", kColWheel, u"SetCollisionPackage WHEEL3 Failed"},
        {u"WHEEL4", kColWheel, u"SetCollisionPackage WHEEL4 Failed"}}},
      {u"4LEG",
       {{u"LEG_FRONT", kColLegFront, u"SetCollisionPackage LEG_FRONT Failed"},
        {u"LEG_BACK", kColLegBack, u"SetCollisionPackage LEG_BACK Failed"}}},
  };
  return packages;
}

const CollisionPackage* FindCollisionPackage(std::u16string_view name) {
  for (const CollisionPackage& package : CollisionPackages()) {
    if (name == package.name) return &package;
  }
  return nullptr;
}

// Builds the parts on a copy, so a failing part leaves the entity as it was.
void BuildPackage(ZyEntity& entity, const CommandCall& call) {
  const CollisionPackage* package = FindCollisionPackage(call.Arg(1));
  if (!package) {
    LogLinePair(u"SetCollisionPackage unknown package", call.Arg(1));
    return;
  }
  if (!entity.FindVisual(call.Arg(2))) {
    LogLinePair(u"SetCollisionPackage GetVisualByName(baseVisualName) Failed", call.Arg(2));
    return;
  }
  float size = kDefaultPackageSize;
  if (call.Count() > 3) {
    const std::optional<float> given = CollisionSizeArg(call, 3);
    if (!given) return;
    size = *given;
  }
  std::vector<ZyCollisionObject> kept = entity.collision.objects;
  for (const PackagePart& part : package->parts) {
    CollisionObjectRequest request;
    request.id = part.id;
    request.kind = part.kind;
    request.visual = call.Arg(2);
    request.node = part.id;
    (part.kind == kColTandem ? request.secondary : request.size) = size;
    if (!AddCollisionObject(entity, request)) {
      LogLinePair(part.failure, JoinedCollisionArgs(call));
      entity.collision.objects = std::move(kept);
      return;
    }
  }
}

void SetCollisionPackage(const CollisionCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  ZyEntity* entity = context.entities->FindByName(call.Arg(0));
  if (!entity) {
    LogLinePair(u"SetCollisionPackage cannot find entity", call.Arg(0));
    return;
  }
  BuildPackage(*entity, call);
}

void SetColPackageToPuid(const CollisionCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  const std::optional<uint32_t> puid = ParsePuid(call.Arg(0));
  ZyEntity* entity = puid ? context.entities->FindByPuid(*puid) : nullptr;
  if (!entity) {
    LogLinePair(u"SetColPackageToPuid cannot find entity", call.Arg(0));
    return;
  }
  BuildPackage(*entity, call);
}

}  // namespace

void RegisterCollisionPackageCommands(ZyCommandProcessor& commands,
                                      const CollisionCommandContext& context) {
  RegisterCollisionHandlers(commands, context,
                            {{u"SetCollisionPackage", SetCollisionPackage},
                             {u"SetColPackageToPuid", SetColPackageToPuid}});
}

void RegisterCollisionCommands(ZyCommandProcessor& commands, const CollisionCommandContext& context) {
  RegisterCollisionObjectCommands(commands, context);
  RegisterCollisionEventCommands(commands, context);
  RegisterCollisionPackageCommands(commands, context);
  RegisterCollisionSettingsCommands(commands, context);
}

}  // namespace zy
