// Binding database visuals to entities, moving attachments between nodes,
// and removing bound visuals.
#include <string>

#include "platform/log.hpp"
#include "scene/entity/entity_command_support.hpp"
#include "scene/entity/visual_instance.hpp"
#include "scene/records/upper_key.hpp"
#include "scene/records/visual_db.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// This is compared with the argument by plain string equality, so only this exact spelling selects
// camera attachment.
constexpr std::u16string_view kCamera = u"CAMERA";


// entity, visual [, CAMERA]  or  entity, visual, parent visual, node [, CAMERA];
// the entity has been found from argument 0.
void BindTo(const EntityCommandContext& context, const CommandCall& call, ZyEntity& entity) {
  const int count = call.Count();
  // Accepted shapes: 2 arguments bind with no attachment, 3 need the camera keyword as the third,
  // 4 link to a node, and 5 link to a node with an optional camera keyword. More than 5 is logged
  // and refused before any lookup.
  if (count > 5) {
    LogLineNumber(CommandMessage(call, u"incorrect parameter count:"), count);
    return;
  }
  // A 3-argument call carries no link, so its only valid third argument is the camera keyword.
  if (count == 3 && call.Arg(2) != kCamera) {
    LogLinePair(CommandMessage(call, u"3 param no valid "), call.Arg(2));
    return;
  }
  const ZyVisual* visual = context.visuals->FindByName(call.Arg(1));
  if (!visual) {
    LogLinePair(CommandMessage(call, u"cannot find visual"), call.Arg(1));
    return;
  }
  // Camera for the 3-argument form, none for 2; the link branch below overrides this for 4 or 5
  // arguments.
  Attachment attachment = count == 3 ? Attachment::kCamera : Attachment::kNone;
  ZyFrame* link = nullptr;
  ZyVisual* link_visual = nullptr;
  if (count >= 4) {
    // The parent is looked up among this entity's own bound visuals, so a link can only target a
    // node of a visual already bound to the same entity.
    ZyBoundVisual* parent = entity.FindVisual(call.Arg(2));
    if (!parent) {
      LogLinePair(CommandMessage(call, u"cannot find link parent"), call.Arg(2));
      return;
    }
    ZyNode* node = parent->instance->FindNode(call.Arg(3));
    if (!node) {
      LogLinePair(CommandMessage(call, u"cannot find link node"), call.Arg(3));
      return;
    }
    // The link keeps the node's frame, not the node; world matrices later reach the node again
    // through the frame's owner.
    link = &node->Frame();
    link_visual = parent->instance.get();
    // In the 5-argument form any fifth value other than the camera keyword still gives node
    // attachment. With the keyword, AttachmentBase still uses the node's world matrix while the
    // link resolves and falls back to the camera only when it does not.
    attachment = (count == 5 && call.Arg(4) == kCamera) ? Attachment::kCamera : Attachment::kNode;
  }
  // Each successful call binds the instance that MakeVisualInstance returns for the database
  // visual.
  entity.Bind(MakeVisualInstance(*visual), attachment, link, link_visual);
}

void BindVisual(const EntityCommandContext& context, const CommandCall& call) {
  // RequireArgs sets only the lower bound; BindTo checks the upper one.
  if (!call.RequireArgs(2)) return;
  if (ZyEntity* entity = EntityArg(context, call, 0, u"BindVisual cannot find entity")) {
    BindTo(context, call, *entity);
  }
}

void BindVisualByPuid(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  // This is the same as BindVisual but argument 0 is a puid; a failed number conversion and a
  // missing entity log different messages.
  if (ZyEntity* entity = PuidEntityArg(context, call, 0, u"BindVisualByPuid conversion to ULONG failed",
                                       u"BindVisualByPuid cannot find entity")) {
    BindTo(context, call, *entity);
  }
}

// source visual, source node, target visual, target node (arguments 1..4)
void MoveAttachmentsOf(const CommandCall& call, ZyEntity& entity) {
  // Each lookup below aborts the command on the first missing piece, and nothing is moved.
  ZyBoundVisual* source = entity.FindVisual(call.Arg(1));
  if (!source) {
    LogLinePair(u"MoveAttachments cannot find visualSrc", call.Arg(1));
    return;
  }
  const ZyNode* source_node = source->instance->FindNode(call.Arg(2));
  // A missing source node returns without a log, unlike the other three lookups.
  if (!source_node) return;
  ZyBoundVisual* target = entity.FindVisual(call.Arg(3));
  if (!target) {
    LogLinePair(u"MoveAttachments cannot find visualTarget", call.Arg(3));
    return;
  }
  ZyNode* target_node = target->instance->FindNode(call.Arg(4));
  if (!target_node) {
    LogLinePair(u"MoveAttachments cannot find nodeTarget", call.Arg(4));
    return;
  }
  // Frames plus the owning target instance are passed, matching how BindTo records a link as a
  // frame and its instance.
  entity.MoveAttachments(&source_node->Frame(), &target_node->Frame(), target->instance.get());
}

void MoveAttachments(const EntityCommandContext& context, const CommandCall& call) {
  // Five arguments: the entity, then the four names MoveAttachmentsOf reads from arguments 1 to 4.
  if (!call.RequireArgs(5)) return;
  if (ZyEntity* entity = EntityArg(context, call, 0, u"MoveAttachments cannot find entity by name")) {
    MoveAttachmentsOf(call, *entity);
  }
}

void MoveAttachmentsPuid(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(5)) return;
  if (ZyEntity* entity =
          PuidEntityArg(context, call, 0, u"MoveAttachmentsPuid conversion to ULONG failed",
                        u"MoveAttachments cannot find entity by puid")) {
    MoveAttachmentsOf(call, *entity);
  }
}

void RemoveEntityVisualByName(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = EntityArg(context, call, 0, u"RemoveEntityVisualByName cannot find entity");
  if (!entity) return;
  // The name is upper-cased before it is compared with each instance key. The predicate matches
  // every bound visual with that key, so duplicates are all removed.
  const std::u16string key = UpperKey(call.Arg(1));
  entity->RemoveVisualsIf([&key](const ZyBoundVisual& bound) { return bound.instance->Key() == key; });
}

void RemoveEntityAttachedVisuals(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  ZyEntity* entity = EntityArg(context, call, 0, u"RemoveEntityAttachedVisuals cannot find entity");
  if (!entity) return;
  // Every visual bound with camera or node attachment is removed; only visuals bound with the
  // 2-argument form remain.
  entity->RemoveVisualsIf(
      [](const ZyBoundVisual& bound) { return bound.attachment != Attachment::kNone; });
}

void RemoveVisualsByNode(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZyEntity* entity = EntityArg(context, call, 0, u"RemoveVisualsByNode cannot find entity");
  if (!entity) return;
  // Unlike RemoveEntityVisualByName, the node name is compared exactly, without upper-casing, with
  // each link frame's name; visuals without a link are kept.
  const std::u16string& node = call.Arg(1);
  entity->RemoveVisualsIf([&node](const ZyBoundVisual& bound) {
    return bound.linkFrame && bound.linkFrame->name == node;
  });
}

}  // namespace

void RegisterEntityVisualCommands(ZyCommandProcessor& commands, const EntityContextPtr& context) {
  // Each command name is mapped to its handler, which receives the shared context.
  RegisterEntityHandlers(commands, context,
                         {
                             {u"BindVisual", BindVisual},
                             {u"BindVisualByPuid", BindVisualByPuid},
                             {u"MoveAttachments", MoveAttachments},
                             {u"MoveAttachmentsPuid", MoveAttachmentsPuid},
                             {u"RemoveEntityVisualByName", RemoveEntityVisualByName},
                             {u"RemoveEntityAttachedVisuals", RemoveEntityAttachedVisuals},
                             {u"RemoveVisualsByNode", RemoveVisualsByNode},
                         });
}

}  // namespace zy
