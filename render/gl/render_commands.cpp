// Handlers of the view and device commands: argument checks and
// conversions here, the work in the state manager.
#include "render/gl/render_commands.hpp"

#include <optional>

#include "base/conversions.hpp"
#include "base/float_text.hpp"
#include "base/rotation.hpp"
#include "platform/engine_folders.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "render/gl/state_manager.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

void SetFarClipPlane(const CommandCall& call, ZyStateManager& state) {
  if (!call.RequireArgs(1)) return;
  ProjectionState& projection = state.Projection();
  // Left empty when only the far plane is given, so SetClipPlanes receives nullopt instead of a
  // near value.
  std::optional<float> near_plane;
  if (call.Count() >= 2) near_plane = static_cast<float>(call.Float(1));
  // If SetClipPlanes refuses, the log shows the pair that was tried: "SetFarClipPlane 0" logs "0,"
  // followed by the current near plane as FloatToText writes it, while "SetFarClipPlane 0 0" logs
  // the second argument as typed.
  if (!projection.SetClipPlanes(static_cast<float>(call.Float(0)), near_plane)) {
    const std::u16string near_text = near_plane ? call.Arg(1) : FloatToText(projection.NearClip());
    LogLinePair(u"SetFarClipPlane planes would divide by zero, far,near",
                call.Arg(0) + u"," + near_text);
  }
}

// Degrees, 0 or more; 0 turns the basis off.
void SetFovLodBasis(const CommandCall& call, ZyStateManager& state) {
  if (!call.RequireArgs(1)) return;
  // The || stops at IsNumericText, so text that is not a number never reaches SetLodBasis; a
  // number is converted from degrees (90 becomes about 1.5708 radians), and SetLodBasis decides
  // whether to accept it.
  if (!IsNumericText(call.Arg(0)) ||
      !state.Projection().SetLodBasis(DegreesToRadians(static_cast<float>(call.Float(0))))) {
    LogLinePair(u"SetFovLodBasis needs a field of view of 0 degrees or more", call.Arg(0));
  }
}

void SetColor(const CommandCall& call, Rgba& color, int components) {
  if (!call.RequireArgs(3)) return;
  // Three arguments are required, but at most `components` of them are read: with 3 the alpha
  // entry keeps its value, and with 4 a missing fourth argument also leaves alpha as it was.
  for (int i = 0; i < components && i < call.Count(); ++i) {
    color[size_t(i)] = static_cast<float>(call.Float(i));
  }
}

void ScreenSizeToDyn(const CommandCall& call, ZyStateManager& state) {
  if (!call.RequireArgs(2)) return;
  DynValueSystem& values = call.Processor().DynValues();
  // The width goes to the value named by argument 0 and the height to the one named by argument 1;
  // at 800 by 600 these are 800 and 600.
  const float size[2] = {float(state.ScreenWidth()), float(state.ScreenHeight())};
  for (int i = 0; i < 2; ++i) {
    // Each name is set on its own, so if the first fails it is logged and the second is still
    // tried.
    if (!values.SetFromNumber(call.Arg(i), size[i])) {
      LogLinePair(u"ScreenSizeToDyn setvalue failed", call.Arg(i));
    }
  }
}

// Only a plain file name, written into the per-user folder.
void SaveScreenshot(const CommandCall& call, ZyStateManager& state,
                    const EngineFolders& folders) {
  if (!call.RequireArgs(1)) return;
  const std::u16string& name = call.Arg(0);
  if (!IsPlainFileName(name)) {
    LogLinePair(u"SaveScreenshot needs a plain file name", name);
  } else if (folders.user.empty()) {
    LogLinePair(u"SaveScreenshot has no per-user folder for", name);
  } else {
    // This only queues the path; PresentFrame writes the file when it next runs CaptureAll.
    state.Screenshots().Request(ToHostPath(folders.user + name));
  }
}

}  // namespace

void RegisterRenderCommands(ZyCommandProcessor& commands, ZyStateManager& state,
                            const EngineFolders& folders) {
  // Every handler keeps this raw pointer, so the state manager must outlive the processor's
  // handlers; `folders` is captured by reference under the same rule.
  ZyStateManager* s = &state;
  commands.RegisterHandler(u"SetVsync", [s](const CommandCall& call) {
    if (call.RequireArgs(1)) s->SetVsync(call.Unsigned(0));
  });
  commands.RegisterHandler(u"SetFarClipPlane",
                           [s](const CommandCall& call) { SetFarClipPlane(call, *s); });
  commands.RegisterHandler(u"SetFovLodBasis",
                           [s](const CommandCall& call) { SetFovLodBasis(call, *s); });
  // The clear colour's alpha stays; the preview colour takes an optional alpha.
  commands.RegisterHandler(u"SetClearColor",
                           [s](const CommandCall& call) { SetColor(call, s->sceneClearColor, 3); });
  commands.RegisterHandler(u"SetPreviewBkColor", [s](const CommandCall& call) {
    SetColor(call, s->previewClearColor, 4);
  });
  commands.RegisterHandler(u"ViewSwap", [s](const CommandCall& call) {
    if (call.RequireArgs(1)) s->Projection().SetViewRotated(call.Flag(0));
  });
  commands.RegisterHandler(u"ScreenSizeToDyn",
                           [s](const CommandCall& call) { ScreenSizeToDyn(call, *s); });
  commands.RegisterHandler(u"SaveScreenshot", [s, &folders](const CommandCall& call) {
    SaveScreenshot(call, *s, folders);
  });
  RegisterLightingCommands(commands, state);
}

}  // namespace zy
