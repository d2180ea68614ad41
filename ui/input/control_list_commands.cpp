// InListControlData and UpdateControlOnNextInput: the bindings of the
// controls target in a settings screen's text list, one row per key, and
// rebinding the selected row to the next key pressed.
#include <string>
#include <vector>

#include "base/conversions.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "scene/entity/entity.hpp"
#include "script/command_processor.hpp"
#include "ui/input/control_bindings.hpp"
#include "ui/input/input_command_support.hpp"
#include "ui/input/input_handler.hpp"
#include "ui/input/key_names.hpp"

namespace zy {
namespace {

// The code the key-name table calls "escape"; pressing it cancels a rebinding.
constexpr int kControlListEscape = 27;

// Negative keys are unassigned or placeholders left by FreeControlKey.
std::u16string ControlRowKeyName(int32_t key) {
  return key < 0 ? std::u16string(u"Open") : KeyCodeToName(key);
}

// The list is rebuilt from scratch. A row's data is the event's index, which
// UpdateControlOnNextInput reads back to find the event.
void InListControlData(const InputCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  ControlListView* list = FindControlList(context, u"CMD_InListControlData", call.Arg(0));
  if (!list) return;
  ControlBindings& bindings = *context.bindings;
  if (bindings.Target() < 0) {
    LogLine(u"CMD_InListControlData no active control bound:");
    return;
  }
  const int64_t uid = bindings.Target();
  ZyEntity* entity = bindings.TargetEntity();
  if (!entity) {
    LogLinePair(u"CMD_InListControlData cannot find entity", FormatInt(uid));
    return;
  }
  list->Clear();
  const std::vector<ControlEvent>* events = bindings.Events(*entity);
  // The list is already cleared, so an entity without events shows an empty list.
  if (!events) return;
  const NameIdMap& actions = call.Processor().Keywords(KeywordMap::kControlAction);
  for (size_t i = 0; i < events->size(); ++i) {
    const ControlEvent& event = (*events)[i];
    std::u16string label = actions.LookupName(event.action);
    // A text 1 of at least two characters replaces the action's keyword name as the label.
    if (event.texts[0].size() >= 2) label = event.texts[0];
    // A run of events on one key shows as one row: keys 87, 87, 83 give rows with data "0" and
    // "2".
    const bool same_key_as_before = i > 0 && (*events)[i - 1].key == event.key;
    if (label.empty() || same_key_as_before) continue;
    list->AddRow(label, ControlRowKeyName(event.key), FormatInt(int64_t(i)));
  }
}

// Events already on the new key give it up: each gets a negative
// placeholder (-1 in the first row, one lower per row after). Returns the
// 1-based row of the first such event, 0 when none had the key.
int FreeControlKey(std::vector<ControlEvent>& events, int32_t key) {
  // A row counts runs of equal keys, the way the list collapses them.
  int row = 0;
  int first_row = 0;
  int32_t previous = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const int32_t original = events[i].key;
    // For keys 87, 87, 83 and key 83, row becomes 1 at index 2, so that event gets -2 and the
    // function returns 2.
    if (i > 0 && original != previous) ++row;
    previous = original;
    if (original != key) continue;
    events[i].key = -(row + 1);
    if (first_row == 0) first_row = row + 1;
  }
  return first_row;
}

void UpdateControlOnNextInput(const InputCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  // The first key pressed since the latch was last cleared; -1 when none.
  const int32_t key = context.input->LastInputKey();
  if (key < 0 || key == kControlListEscape) return;
  ZyEntity* entity = context.bindings->TargetEntity();
  if (!entity) return;
  ControlListView* list = FindControlList(context, u"UpdateControlOnNextInput", call.Arg(0));
  if (!list) return;
  std::vector<ControlEvent>* events = context.bindings->Events(*entity);
  const int selected = list->SelectedRow();
  // The selected row's data is an event index.
  const int32_t d = ToInt(list->SelectedRowData());
  if (!events || selected < 0 || d < 0 || size_t(d) >= events->size()) {
    LogLinePair(u"UpdateControlOnNextInput no binding at the selected row", FormatInt(selected));
    return;
  }
  // Freed first: if the selected event already had the new key, it gets a placeholder, old_key
  // reads that placeholder, and the loop below gives the key back.
  const int freed_row = FreeControlKey(*events, key);
  // Convert the 1-based row to the list's 0-based row.
  if (freed_row >= 1) list->SetKeyText(freed_row - 1, u"Open");
  const int32_t old_key = (*events)[size_t(d)].key;
  // Every event sharing the old key moves, so the whole run behind the row is rebound.
  for (ControlEvent& event : *events) {
    if (event.key == old_key) event.key = key;
  }
  list->SetKeyText(selected, KeyCodeToName(key));
  list->ClearSelection();
}

}  // namespace

void RegisterControlListCommands(ZyCommandProcessor& commands, const InputContextPtr& context) {
  RegisterInputHandlers(commands, context,
                        {{u"InListControlData", InListControlData},
                         {u"UpdateControlOnNextInput", UpdateControlOnNextInput}});
}

}  // namespace zy
