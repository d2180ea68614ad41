// The pointer, wheel and accelerometer commands, the UI pointer flags and
// ViewSwap.
#include <string>

#include "platform/log.hpp"
#include "render/gl/state_manager.hpp"
#include "script/command_processor.hpp"
#include "ui/input/input_command_support.hpp"
#include "ui/input/input_handler.hpp"

namespace zy {
namespace {

// Argument 1 scales all three; four or more arguments give each its own.
InputVector ScaledInputVector(const CommandCall& call, InputVector v) {
  // Argument 0 is the value's name. With two or three arguments, argument 1 scales all three
  // components: a count of 2 with 2.0 doubles each one.
  if (call.Count() >= 4) {
    return {v.x * float(call.Float(1)), v.y * float(call.Float(2)), v.z * float(call.Float(3))};
  }
  const float scale = call.Count() >= 2 ? float(call.Float(1)) : 1.0f;
  return {v.x * scale, v.y * scale, v.z * scale};
}

void MouseStateToDyn(const InputCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  InputHandler& input = *context.input;
  // The wheel is consumed, so a second read within the same hold time gets 0.
  const InputVector state{float(input.DeltaX()), float(input.DeltaY()),
                          float(input.ReadWheel(true))};
  SetInputVectorValue(call, call.Arg(0), ScaledInputVector(call, state));
}

void MouseAbsStateToDyn(const InputCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  InputHandler& input = *context.input;
  // Centred position and wheel, unscaled.
  SetInputVectorValue(call, call.Arg(0),
                      {float(input.CentredX()), float(input.CentredY()),
                       float(input.ReadWheel(true))});
}

void AccelerometerStateToDyn(const InputCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  SetInputVectorValue(call, call.Arg(0),
                      ScaledInputVector(call, context.input->AccelerometerCalibrated()));
}

void AccelerometerDiffStateToDyn(const InputCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  SetInputVectorValue(call, call.Arg(0), context.input->AccelerometerDifference());
}

void AccelerometerNuetralize(const InputCommandContext& context, const CommandCall&) {
  // The current raw reading becomes the neutral one.
  context.input->NeutraliseAccelerometer();
}

void Vibrate(const InputCommandContext&, const CommandCall&) {
  LogLine(u"Vibrate is not handled on current platform");
}

// The pointer's distance from the dead zone, in half screens; a screen of
// no size gives 0.
float EdgeFactor(int centred, float offset, float dead_zone, int half_size) {
  if (half_size == 0) return 0.0f;
  const float c = float(centred) + offset;
  // With half size 400 and dead zone 100, centred 300 gives 0.5 and -300 gives -0.5; anything
  // within ±100 gives 0.
  if (c > dead_zone) return (c - dead_zone) / float(half_size);
  if (c < -dead_zone) return (c + dead_zone) / float(half_size);
  return 0.0f;
}

// Arguments 0 and 1 name the values that receive the x and y factors. Without explicit scales,
// each target's current number is its scale, and a missing target stops the command before
// anything is written.
void FactorMouseToEdge(const InputCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  DynValueSystem& values = call.Processor().DynValues();
  float scale[2] = {1.0f, 1.0f};
  if (call.Count() >= 4) {
    scale[0] = float(call.Float(2));
    scale[1] = float(call.Float(3));
  } else {
    for (int i = 0; i < 2; ++i) {
      if (!values.GetFloat(call.Arg(i), scale[i])) {
        LogLinePair(u"FactorMouseToEdge setvalue cannot find id", call.Arg(i));
        return;
      }
    }
  }
  // Offsets (arguments 4 and 5) need six arguments; dead zones (6 and 7) need eight.
  const bool offsets = call.Count() >= 6, zones = call.Count() >= 8;
  const InputHandler& input = *context.input;
  // Half sizes use integer division: a width of 801 gives 400.
  const float factor[2] = {
      EdgeFactor(input.CentredX(), offsets ? float(call.Float(4)) : 0.0f,
                 zones ? float(call.Float(6)) : 0.0f, input.ScreenWidth() / 2),
      EdgeFactor(input.CentredY(), offsets ? float(call.Float(5)) : 0.0f,
                 zones ? float(call.Float(7)) : 0.0f, input.ScreenHeight() / 2)};
  for (int i = 0; i < 2; ++i) {
    // A failed write is logged and the other axis is still written.
    if (!values.SetFromNumber(call.Arg(i), factor[i] * scale[i])) {
      LogLinePair(u"FactorMouseToEdge setvalue cannot find id", call.Arg(i));
    }
  }
}

void LockMouse(const InputCommandContext& context, const CommandCall& call) {
  // The handler forwards only real changes to the platform pointer.
  if (call.RequireArgs(1)) context.input->LockPointer(call.Flag(0));
}

void ShowSysMouse(const InputCommandContext& context, const CommandCall& call) {
  if (call.RequireArgs(1)) context.input->ShowPointer(call.Flag(0));
}

void UISetMouseLock(const InputCommandContext& context, const CommandCall& call) {
  if (call.RequireArgs(1)) context.state->uiMouseLock = call.Unsigned(0);
}

void FilterUiInput(const InputCommandContext& context, const CommandCall& call) {
  if (call.RequireArgs(1)) context.state->uiInputFilter = call.Flag(0);
}

void UISetSpecificInputChannel(const InputCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  // An empty binder logs the same message as a missing visual.
  if (!context.bindChannel || !context.bindChannel(call.Arg(0), call.Int(1))) {
    LogLinePair(u"UISetSpecificInputChannel cannot find menu visual", call.Arg(0));
  }
}

// The projection turns with the view, and so does the pointer.
void ViewSwap(const InputCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  // Both take the same flag from argument 0.
  context.state->Projection().SetViewRotated(call.Flag(0));
  context.input->SetViewRotated(call.Flag(0));
}

}  // namespace

// Thirteen commands, each under the world lock when the context has one.
void RegisterPointerCommands(ZyCommandProcessor& commands, const InputContextPtr& context) {
  RegisterInputHandlers(commands, context,
                        {{u"MouseStateToDyn", MouseStateToDyn},
                         {u"MouseAbsStateToDyn", MouseAbsStateToDyn},
                         {u"AccelerometerStateToDyn", AccelerometerStateToDyn},
                         {u"AccelerometerDiffStateToDyn", AccelerometerDiffStateToDyn},
                         {u"AccelerometerNuetralize", AccelerometerNuetralize},
                         {u"Vibrate", Vibrate},
                         {u"FactorMouseToEdge", FactorMouseToEdge},
                         {u"LockMouse", LockMouse},
                         {u"ShowSysMouse", ShowSysMouse},
                         {u"UISetMouseLock", UISetMouseLock},
                         {u"FilterUiInput", FilterUiInput},
                         {u"UISetSpecificInputChannel", UISetSpecificInputChannel},
                         {u"ViewSwap", ViewSwap}});
}

}  // namespace zy
