// UnloadWorld, DeleteWorldObject, SetWldCurSelection, WorldObjectsSelToDyn,
// WorldFoldersToDyn, WorldObjectsByFolderToDyn, VerifyWorldObject,
// and WorldMatrixToDyn.
#include "scene/world/world_commands.hpp"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/log.hpp"
#include "scene/entity/entity_command_support.hpp"
#include "scene/world/world_data.hpp"
#include "scene/world/world_mesh_commands.hpp"
#include "scene/world_gate.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

using WorldHandler = void (*)(ZyWorldData&, const CommandCall&);

// Any arguments given are ignored.
void UnloadWorld(ZyWorldData& world, const CommandCall&) { world.ClearAllObjects(); }

void DeleteWorldObject(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  // Delete also removes every reference to a primary object, so one name can take several objects
  // with it.
  if (!world.Delete(call.Arg(0))) {
    LogLinePair(u"DeleteWorldObject cannot find world object:", call.Arg(0));
  }
}

void SetWldCurSelection(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  const ZyWorldObject* object = world.FindByName(call.Arg(0));
  if (!object) {
    LogLinePair(u"cant find world obejct by name:", call.Arg(0));
    return;
  }
  // Only the id is stored; WorldObjectsSelToDyn looks it up again, so a selection deleted since
  // then is reported there.
  world.selectedId = object->id;
}

void WorldObjectsSelToDyn(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  // Arg 0 names the dynamic value that receives the selected object's name.
  const ZyWorldObject* object = world.FindById(world.selectedId);
  if (!object) {
    LogLineNumber(u"WorldObjectsSelToDyn cannot locate current selection:", world.selectedId);
    return;
  }
  if (!CommandValues(call).SetValue(call.Arg(0), object->Name())) {
    LogLinePair(u"WorldObjectsSelToDyn SetValue dyntarget failed:", call.Arg(0));
  }
}

// Each distinct folder once, in table order.
void WorldFoldersToDyn(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  // seen keeps the first occurrence of each folder; reference objects count here, unlike in
  // WorldObjectsByFolderToDyn.
  std::unordered_set<std::u16string> seen;
  std::u16string text;
  for (const ZyWorldObject* object : world.Objects()) {
    // Arg 1 follows every folder, the last one included: folders A, B, A with separator ; give
    // A;B;.
    if (seen.insert(object->folder).second) text += object->folder + call.Arg(1);
  }
  if (!CommandValues(call).SetValue(call.Arg(0), text)) {
    LogLinePair(u"ToolsDirToDyn SetValue dyntarget failed:", call.Arg(0));
  }
}

void WorldObjectsByFolderToDyn(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  std::u16string text;
  for (const ZyWorldObject* object : world.Objects()) {
    // Arguments are folder, separator and target; the folder must match exactly and reference
    // objects are left out.
    if (object->folder == call.Arg(0) && !object->IsReference()) {
      text += object->Name() + call.Arg(1);
    }
  }
  if (!CommandValues(call).SetValue(call.Arg(2), text)) {
    LogLinePair(u"WorldObjectsByFolderToDyn SetValue dyntarget failed:", call.Arg(2));
  }
}

void VerifyWorldObject(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  // Writes 1 or 0 into the value named by Arg 1; only a failed write is logged, never a missing
  // object.
  const int32_t found = world.FindByName(call.Arg(0)) ? 1 : 0;
  if (!CommandValues(call).SetFromInt(call.Arg(1), found)) {
    LogLinePair(u"VerifyWorldObject setvalue cannot find id:", call.Arg(1));
  }
}

// With a third argument the flag says whether the object was found.
void WorldMatrixToDyn(ZyWorldData& world, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  const ZyWorldObject* object = world.FindByName(call.Arg(0));
  const bool has_flag = call.Count() >= 3;
  // Without a flag target a missing object is only logged; with one the flag is set to 0 and the
  // matrix target is left untouched.
  if (!object && !has_flag) {
    LogLinePair(u"WorldMatrixToDyn cannot find world object:", call.Arg(0));
    return;
  }
  DynValueSystem& values = CommandValues(call);
  if (object && !SetDynMatrix(values, call.Arg(1), object->Matrix())) {
    LogLinePair(u"WorldMatrixToDyn setvalue cannot find id:", call.Arg(1));
  }
  if (has_flag && !values.SetFromInt(call.Arg(2), object ? 1 : 0)) {
    LogLinePair(u"WorldMatrixToDyn setvalue cannot find id:", call.Arg(2));
  }
}

}  // namespace

void RegisterWorldCommands(ZyCommandProcessor& commands, ZyWorldData& world, WorldGate* gate) {
  const std::pair<const char16_t*, WorldHandler> handlers[] = {
      {u"UnloadWorld", UnloadWorld},
      {u"DeleteWorldObject", DeleteWorldObject},
      {u"SetWldCurSelection", SetWldCurSelection},
      {u"WorldObjectsSelToDyn", WorldObjectsSelToDyn},
      {u"WorldFoldersToDyn", WorldFoldersToDyn},
      {u"WorldObjectsByFolderToDyn", WorldObjectsByFolderToDyn},
      {u"VerifyWorldObject", VerifyWorldObject},
      {u"WorldMatrixToDyn", WorldMatrixToDyn},
  };
  for (const auto& entry : handlers) {
    const WorldHandler handler = entry.second;
    // The handler pointer is copied into the closure because the handlers array ends with this
    // function; world is held by reference and must outlive every call of these commands.
    commands.RegisterHandler(entry.first, [&world, gate, handler](const CommandCall& call) {
      // The hold lives until the closure returns, so the gate stays in the command phase for the
      // whole handler; with no gate the handler runs without one.
      std::optional<WorldGate::Hold> hold;
      if (gate) hold.emplace(*gate, WorldGate::Phase::kCommand);
      handler(world, call);
    });
  }
  // The mesh commands are registered with the same world and gate.
  RegisterWorldMeshCommands(commands, world, gate);
}

}  // namespace zy
