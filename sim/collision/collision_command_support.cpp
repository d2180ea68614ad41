// Registration and argument pieces of the collision commands.
#include "sim/collision/collision_command_support.hpp"

#include <cmath>
#include <memory>

#include "platform/log.hpp"
#include "scene/records/node.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"

namespace zy {

// Copies the context once into a shared pointer that every lambda of this call captures. The
// caller's context therefore need not outlive registration. Each handler is called directly when
// no gate is set, and otherwise inside a hold taken for the command phase.
void RegisterCollisionHandlers(
    ZyCommandProcessor& commands, const CollisionCommandContext& context,
    std::initializer_list<std::pair<const char16_t*, CollisionHandler>> list) {
  const auto shared = std::make_shared<const CollisionCommandContext>(context);
  for (const auto& entry : list) {
    // The handler is a plain function pointer, copied by value into the lambda alongside the
    // shared context.
    const CollisionHandler handler = entry.second;
    commands.RegisterHandler(entry.first, [shared, handler](const CommandCall& call) {
      if (!shared->gate) {
        handler(*shared, call);
        return;
      }
      // The hold variable lives until the lambda returns, so it spans the whole handler call.
      const WorldGate::Hold hold = shared->gate->Enter(WorldGate::Phase::kCommand);
      handler(*shared, call);
    });
  }
}

// The arguments are joined with one space each. For example, "r1", "ent" and "vis" give "r1 ent
// vis". A call with no arguments gives an empty string.
std::u16string JoinedCollisionArgs(const CommandCall& call) {
  std::u16string text;
  for (int i = 0; i < call.Count(); ++i) {
    if (i > 0) text += u' ';
    text += call.Arg(i);
  }
  return text;
}

std::optional<float> CollisionSizeArg(const CommandCall& call, int index) {
  const float value = static_cast<float>(call.Float(index));
  // NaN and both infinities fail the finite test, and negatives fail the second test. Zero passes,
  // despite the wording of the log line.
  if (std::isfinite(value) && value >= 0.0f) return value;
  // The log pairs the message, which starts with the command's name, with the raw text of the
  // refused argument.
  LogLinePair(std::u16string(call.Name()) +
                  u" refused a size that is not a finite positive number",
              call.Arg(index));
  return std::nullopt;
}

bool AddCollisionObject(ZyEntity& entity, const CollisionObjectRequest& request) {
  ZyBoundVisual* bound = entity.FindVisual(request.visual);
  // The node is looked up only when the visual is bound and has an instance. Otherwise node stays
  // null and the request fails.
  const ZyNode* node = (bound && bound->instance) ? bound->instance->FindNode(request.node) : nullptr;
  if (!node) return false;
  // The object is appended only after the node is found, so a failed request leaves the list
  // unchanged. Appending may reallocate the vector, which invalidates pointers to its earlier
  // objects.
  ZyCollisionObject& object = entity.collision.objects.emplace_back();
  object.name = request.id;
  object.kind = request.kind;
  object.size = request.size;
  // For example, a size of 2 gives a halfSize of 1.
  object.halfSize = request.size * 0.5f;
  object.visualName = request.visual;
  // The node found above is matched against every entry of the instance's node list. Its position
  // there becomes nodeIndex, which CollisionScene::NodeMatrix later uses to reach the node. The
  // loop does not stop early, so the last match wins.
  for (size_t i = 0; i < bound->instance->NodeCount(); ++i) {
    if (bound->instance->NodeAt(i) == node) object.nodeIndex = static_cast<int32_t>(i);
  }
  object.secondaryLength = request.secondary;
  object.adjustsMotion = request.f1;
  object.dropsVertical = request.f2;
  object.groundContact = request.f3;
  return true;
}

}  // namespace zy
