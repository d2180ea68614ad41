// Handlers of the scene's switches, background visuals and the per-object
// render settings that the world and entity modules carry out.
#include "render/frame/scene_commands.hpp"

#include <limits>
#include <optional>

#include "platform/log.hpp"
#include "render/frame/scene.hpp"
#include "scene/records/visual_db.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// A shadow state is a signed byte.
std::optional<int8_t> ShadowStateArg(const CommandCall& call, int i) {
  // Signed-byte range is -128 to 127. For example, 200 is refused and logged with the argument as
  // the script wrote it, while -1 passes as the byte -1.
  const int32_t value = call.Int(i);
  if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max()) {
    return int8_t(value);
  }
  LogLinePair(std::u16string(call.Name()) + u" shadow state out of range", call.Arg(i));
  return std::nullopt;
}

void SetVisualRenderFilter(const CommandCall& call, ZyScene& scene) {
  // Without an entity source the call gets kEntityNotFound, so it logs the same way as a name no
  // entity has. Any code other than kRenderFilterSet is logged.
  if (!call.RequireArgs(3)) return;
  EntityRenderSource* entities = scene.Entities();
  const int code = entities
                       ? entities->SetVisualRenderFilter(call.Arg(0), call.Arg(1), call.Flag(2))
                       : EntityRenderSource::kEntityNotFound;
  if (code != EntityRenderSource::kRenderFilterSet) {
    LogLineNumber(u"SetVisualRenderFilter error code!!:", code);
  }
}

void SetShadowStateWorld(const CommandCall& call, ZyScene& scene) {
  if (!call.RequireArgs(2)) return;
  const std::optional<int8_t> state = ShadowStateArg(call, 1);
  // An out-of-range state stops here, after ShadowStateArg has logged it, before any object is
  // looked up.
  if (!state) return;
  WorldRenderSource* world = scene.World();
  // A missing world source is logged with the same message as a name that matches no object.
  if (!world || !world->SetShadowState(call.Arg(0), *state)) {
    LogLinePair(u"SetShadowStateWorld cannot find object by name :", call.Arg(0));
  }
}

// Dynamic visuals belong to the menu system, which has none yet.
void SetShadowStateDynVis(const CommandCall& call) {
  // The state is still checked, so an out-of-range value gets the range message. A valid one
  // always ends in the not-found log.
  if (!call.RequireArgs(2) || !ShadowStateArg(call, 1)) return;
  LogLinePair(u"SetShadowStateDynVis cannot find dynamic visual", call.Arg(0));
}

void ShadowStateByTextureName(const CommandCall& call, ZyScene& scene) {
  if (!call.RequireArgs(2)) return;
  const std::optional<int8_t> state = ShadowStateArg(call, 1);
  // A bad state or a missing world source does nothing further, and nothing beyond
  // ShadowStateArg's log is written.
  if (state && scene.World()) scene.World()->SetShadowStateByTexture(call.Arg(0), *state);
}

void AddBackgroundVisual(const CommandCall& call, ZyScene& scene, ZyVisualDB& visuals) {
  if (!call.RequireArgs(1)) return;
  const ZyVisual* visual = visuals.FindByName(call.Arg(0));
  if (!visual) {
    LogLinePair(u"AddBackgroundVisual Cannot find visual:", call.Arg(0));
    return;
  }
  // The visual is the one found in the database by its name; an unknown name is logged and nothing
  // is added.
  scene.Background().Add(*visual);
}

}  // namespace

void RegisterSceneCommands(ZyCommandProcessor& commands, ZyScene& scene, ZyVisualDB& visuals) {
  // The handlers keep these raw pointers, so the scene and the visual database must outlive every
  // registered handler that may still run.
  ZyScene* s = &scene;
  ZyVisualDB* v = &visuals;
  RegisterPipelineCommands(commands, scene);
  commands.RegisterHandler(u"ClearDepthOnly", [s](const CommandCall& call) {
    // Read by the next default frame's Clear.
    if (call.RequireArgs(1)) s->clearDepthOnly = call.Flag(0);
  });
  commands.RegisterHandler(u"EnableSceneRenderFilter", [s](const CommandCall& call) {
    // While on, the default frame draws the 3D scene for the next kSceneFilterFrames (8) frames
    // and then only the user interface. Each call, on or off, restarts the count.
    if (call.RequireArgs(1)) s->EnableSceneRenderFilter(call.Flag(0));
  });
  commands.RegisterHandler(u"ForceRenderWorld", [s](const CommandCall& call) {
    // The setting is stored even without a world source. Only the world source set at this moment
    // is told.
    if (call.RequireArgs(1)) s->SetForceRenderWorld(call.Flag(0));
  });
  commands.RegisterHandler(u"SetVisualRenderFilter",
                           [s](const CommandCall& call) { SetVisualRenderFilter(call, *s); });
  commands.RegisterHandler(u"SetShadowStateWorld",
                           [s](const CommandCall& call) { SetShadowStateWorld(call, *s); });
  commands.RegisterHandler(u"SetShadowStateDynVis",
                           [](const CommandCall& call) { SetShadowStateDynVis(call); });
  commands.RegisterHandler(u"ShadowStateByTextureName",
                           [s](const CommandCall& call) { ShadowStateByTextureName(call, *s); });
  commands.RegisterHandler(u"AddBackgroundVisual",
                           [s, v](const CommandCall& call) { AddBackgroundVisual(call, *s, *v); });
  // Takes no argument check, so a call with any number of arguments clears the list.
  commands.RegisterHandler(u"ClearBackgroundVisuals",
                           [s](const CommandCall&) { s->Background().Clear(); });
}

}  // namespace zy
