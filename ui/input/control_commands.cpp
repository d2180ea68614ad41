// BindControlsToEntity, AddControlEvent, ClearKeyMSLastInput and
// GetControlKeyByIndex.
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/text.hpp"
#include "scene/entity/entity_world.hpp"
#include "script/command_processor.hpp"
#include "ui/input/control_bindings.hpp"
#include "ui/input/input_command_support.hpp"
#include "ui/input/input_handler.hpp"
#include "ui/input/key_names.hpp"

namespace zy {
namespace {

void BindControlsToEntity(const InputCommandContext& context, const CommandCall& call) {
  ControlBindings& bindings = *context.bindings;
  // With no argument or an empty name the target is cleared; an unknown name is logged and the old
  // target stays.
  if (call.Count() == 0 || call.Arg(0).empty()) {
    bindings.SetTarget(-1);
    return;
  }
  const ZyEntity* entity = bindings.Entities().FindByName(call.Arg(0));
  if (!entity) {
    LogLinePair(u"BindControlsToEntity cannot find entity", call.Arg(0));
    return;
  }
  bindings.SetTarget(entity->Uid());
}

// A keyword of the map; an unknown one logs and reads as 0.
int32_t ControlKeyword(const CommandCall& call, KeywordMap map, int index,
                       std::u16string_view what) {
  const std::u16string& text = call.Arg(index);
  const NameIdMap& keywords = call.Processor().Keywords(map);
  if (!keywords.Contains(text)) {
    LogLinePair(u"AddControlEvent unknown " + std::u16string(what), text);
    return 0;
  }
  return keywords.LookupId(text);
}

// The environment state and texts by the argument count: 11, 7 and 6 carry
// an environment state in argument 4; any other count has text 1 there.
void FillControlTexts(const CommandCall& call, ControlEvent& event) {
  const int count = call.Count();
  // Worked: 11 arguments give six texts from arguments 5 to 10, 7 give two (arguments 5 and 6),
  // and 6 give one (argument 5). With any other count, argument 4 becomes text 0 and no
  // environment state is set.
  if (count == 11 || count == 7 || count == 6) {
    event.environment =
        ControlKeyword(call, KeywordMap::kEnvironmentState, 4, u"environment state");
    const int texts = count == 11 ? 6 : count - 5;
    for (int i = 0; i < texts; ++i) event.texts[size_t(i)] = call.Arg(5 + i);
    return;
  }
  event.texts[0] = call.Arg(4);
}

void AddControlEvent(const InputCommandContext& context, const CommandCall& call) {
  // Entity, key, trigger and action are arguments 0 to 3; with fewer than four, the count is
  // logged and nothing is added.
  if (call.Count() < 4) {
    LogLineNumber(u"ProcessPendingCommands- AddControlEvent incorrect parameter count:",
                  call.Count());
    return;
  }
  if (call.Arg(1).empty()) {
    LogLinePair(u"ProcessPendingCommands- AddControlEvent invalid key selected", call.Arg(1));
    return;
  }
  const ZyEntity* entity = context.bindings->Entities().FindByName(call.Arg(0));
  if (!entity) {
    LogLinePair(u"ProcessPendingCommands-CMD_AddControlEvent cannot find entity", call.Arg(0));
    return;
  }
  ControlEvent event;
  // An empty key name was rejected above; an unknown trigger or action is stored as 0, with a log
  // line.
  event.key = KeyNameToCode(call.Arg(1));
  event.trigger = ControlKeyword(call, KeywordMap::kControlTrigger, 2, u"trigger");
  event.action = ControlKeyword(call, KeywordMap::kControlAction, 3, u"action");
  FillControlTexts(call, event);
  // Add replaces any earlier event with the same key, trigger and action.
  context.bindings->Add(*entity, std::move(event));
}

void ClearKeyMSLastInput(const InputCommandContext& context, const CommandCall&) {
  // The call's arguments are not read.
  context.input->ClearLastInput();
}

void GetControlKeyByIndex(const InputCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  const ZyEntity* entity = context.bindings->Entities().FindByName(call.Arg(0));
  if (!entity) {
    LogLinePair(u"GetControlKeyByIndex cannot find entity", call.Arg(0));
    return;
  }
  const std::vector<ControlEvent>* events = context.bindings->Events(*entity);
  // The index counts events in the order Add keeps them, so a replaced event moves to the end.
  const int32_t index = call.Int(1);
  if (!events || index < 0 || size_t(index) >= events->size()) {
    LogLinePair(u"GetControlKeyByIndex GetControlKeyByIndex failed to get keycode", call.Arg(1));
    return;
  }
  const int32_t key = (*events)[size_t(index)].key;
  // A key of 0 or below is written as its number and any other key as its name, into the dynamic
  // value named by argument 2.
  const std::u16string name = key <= 0 ? FormatInt(key) : KeyCodeToName(key);
  if (!call.Processor().DynValues().SetValue(call.Arg(2), name)) {
    LogLinePair(u"GetControlKeyByIndex setvalue cannot find id", call.Arg(2));
  }
}

}  // namespace

void RegisterControlCommands(ZyCommandProcessor& commands, const InputContextPtr& context) {
  // Each of the four command names maps to its handler, and each handler receives the shared input
  // context.
  RegisterInputHandlers(commands, context,
                        {{u"BindControlsToEntity", BindControlsToEntity},
                         {u"AddControlEvent", AddControlEvent},
                         {u"ClearKeyMSLastInput", ClearKeyMSLastInput},
                         {u"GetControlKeyByIndex", GetControlKeyByIndex}});
}

}  // namespace zy
