// Handlers of the render target, screen quad and custom pipeline commands:
// argument counts, conversions and keyword lookups here, the work in the
// scene.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/log.hpp"
#include "render/frame/scene.hpp"
#include "render/frame/scene_commands.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

// On failure it logs the command's name with the actual count, and the handler then does nothing.
bool CountBetween(const CommandCall& call, int least, int most) {
  if (call.Count() >= least && call.Count() <= most) return true;
  LogLineNumber(std::u16string(call.Name()) + u" incorrect parameter count:", call.Count());
  return false;
}

// Any keyword other than NEAREST or LINEAR, including an unknown one, falls back to NEAREST with a
// log line.
GLint FilterArg(const CommandCall& call, int i) {
  const int filter = call.Processor().LookupKeyword(KeywordMap::kGlStateValue, call.Arg(i));
  if (filter == GL_NEAREST || filter == GL_LINEAR) return filter;
  LogLinePair(std::u16string(call.Name()) + u" unknown filter, using NEAREST", call.Arg(i));
  return GL_NEAREST;
}

// A lookup result of 0 means the keyword is unknown, and MODULATE is used instead.
int EnvModeArg(const CommandCall& call, int i) {
  const int mode = call.Processor().LookupKeyword(KeywordMap::kTextureEnvMode, call.Arg(i));
  if (mode != 0) return mode;
  LogLinePair(std::u16string(call.Name()) + u" unknown texture mode, using MODULATE", call.Arg(i));
  return GL_MODULATE;
}

// name [, depth buffer [, scale [, filter [, samples [, kind]]]]]
void CreateRenderTarget(const CommandCall& call, ZyScene& scene) {
  // Trailing arguments are optional, and each absent one leaves the RenderTarget default for its
  // field. For example, four arguments set the name, depth buffer, scale and filter, while samples
  // and kind keep their defaults.
  if (!CountBetween(call, 1, 6)) return;
  auto target = std::make_unique<RenderTarget>();
  target->name = call.Arg(0);
  const int n = call.Count();
  if (n >= 2) target->depthBuffer = call.Flag(1);
  if (n >= 3) target->scale = float(call.Float(2));
  if (n >= 4) target->filter = FilterArg(call, 3);
  if (n >= 5) target->samples = call.Int(4);
  if (n >= 6) target->kind = call.Int(5);
  scene.CreateRenderTarget(std::move(target));
}

// name, width, height, int, field of view (degrees), range, near, far
// [, offset factor, offset units [, shadow offset [, filter]]]
void CreateShadowTarget(const CommandCall& call, ZyScene& scene) {
  if (!CountBetween(call, 8, 12)) return;
  auto target = std::make_unique<RenderTarget>();
  target->name = call.Arg(0);
  // A shadow target is always a depth target with a depth buffer, whatever the arguments are.
  target->kind = kDepthTarget;
  target->depthBuffer = true;
  ShadowParameters& s = target->shadow;
  s.value = call.Int(3);
  // Degrees are converted to radians: 90 gives about 1.5708.
  s.fieldOfView = float(call.Float(4) * std::numbers::pi / 180.0);
  s.range = float(call.Float(5));
  s.nearPlane = float(call.Float(6));
  s.farPlane = float(call.Float(7));
  const int n = call.Count();
  if (n >= 9) s.offsetFactor = float(call.Float(8));
  if (n >= 10) s.offsetUnits = float(call.Float(9));
  if (n >= 11) s.offset = float(call.Float(10));
  if (n >= 12) target->filter = FilterArg(call, 11);
  // Width and height, arguments 1 and 2, go to the scene separately rather than into the target.
  scene.CreateShadowTarget(std::move(target), call.Int(1), call.Int(2));
}

// name, texture [, texture 2, mode 2 [, texture 3, mode 3 [, texture 4, mode 4]]]
void CreateScreenQuad(const CommandCall& call, ZyScene& scene) {
  const int n = call.Count();
  // Valid counts are 2, 4, 6 and 8: a name plus one to four textures, with every texture after the
  // first paired with a mode.
  if (n < 2 || n > 8 || n % 2 != 0) {
    LogLineNumber(u"ProcessPendingCommands-CMD_CreateScreenQuad incorrect parameter count:", n);
    return;
  }
  ScreenQuad& quad = scene.CreateScreenQuad(call.Arg(0));
  // Layer 0 always modulates, because it has no mode argument.
  quad.SetLayer(0, call.Arg(1), GL_MODULATE, scene.Textures());
  // Layer k reads texture 2k and mode 2k+1. With n = 6 the loop runs layers 1 and 2 (5 < 6) and
  // stops at 3 (7 < 6 fails).
  for (int layer = 1; 2 * layer + 1 < n; ++layer) {
    quad.SetLayer(layer, call.Arg(2 * layer), EnvModeArg(call, 2 * layer + 1), scene.Textures());
  }
}

// quad, layer (0 to 3), texture, int, mode, int
void ModScreenQuadTexture(const CommandCall& call, ZyScene& scene) {
  if (!call.RequireArgs(6)) return;
  ScreenQuad* quad = scene.Quads().Find(call.Arg(0));
  if (!quad) {
    LogLinePair(u"ModScreenQuadTexture cannot locate quad:", call.Arg(0));
    return;
  }
  const int layer = call.Int(1);
  // An out-of-range layer is rejected here, before SetLayer sees it.
  if (layer < 0 || layer >= ScreenQuad::kLayers) {
    LogLinePair(u"ModScreenQuadTexture layer out of range", call.Arg(1));
    return;
  }
  quad->SetLayer(layer, call.Arg(2), EnvModeArg(call, 4), scene.Textures());
}

bool ValidViewportScale(const std::u16string& text) {
  // Zero, negative, infinite and NaN scales are rejected, since NaN fails the greater-than-zero
  // test.
  const double scale = ToFloat(text);
  return scale > 0.0 && std::isfinite(scale);
}

// event [, argument [, further arguments]]
void AddRenderPipelineEvent(const CommandCall& call, ZyScene& scene) {
  if (!call.RequireArgsOld(1)) return;
  const int kind = call.Processor().LookupKeyword(KeywordMap::kRenderPipelineEvent, call.Arg(0));
  // Event keywords outside 1..19, including any unknown one, are rejected before an event is
  // built.
  if (kind < kFirstPipelineEvent || kind > kLastPipelineEvent) {
    LogLinePair(u"AddRenderPipelineEvent unknown event", call.Arg(0));
    return;
  }
  PipelineEvent event;
  event.kind = PipelineEventKind(kind);
  event.argument = call.Arg(1);
  // Only SetViewPort has its argument checked here; every other kind keeps its argument text as
  // given.
  if (event.kind == PipelineEventKind::kSetViewPort && !ValidViewportScale(event.argument)) {
    LogLinePair(u"AddRenderPipelineEvent SetViewPort scale out of range", event.argument);
    return;
  }
  const std::span<const std::u16string> args = call.Args();
  // Arguments past the second are the further ones. Example: 55 arguments give 53 further ones, a
  // log line and 50 kept, and the event is still added.
  const size_t further = args.size() > 2 ? args.size() - 2 : 0;
  if (further > kMaxFurtherArguments) {
    LogLineNumber(u"AddRenderPipelineEvent too many arguments, kept", kMaxFurtherArguments);
  }
  for (size_t i = 0; i < std::min(further, kMaxFurtherArguments); ++i) {
    event.further.push_back(args[2 + i]);
  }
  scene.Pipeline().Add(std::move(event));
}

}  // namespace

void RegisterPipelineCommands(ZyCommandProcessor& commands, ZyScene& scene) {
  // Each handler holds a raw pointer to the scene, so the scene must outlive every call through
  // these handlers.
  ZyScene* s = &scene;
  commands.RegisterHandler(u"CreateRenderTarget",
                           [s](const CommandCall& call) { CreateRenderTarget(call, *s); });
  commands.RegisterHandler(u"CreateShadowTarget",
                           [s](const CommandCall& call) { CreateShadowTarget(call, *s); });
  commands.RegisterHandler(u"CreateScreenQuad",
                           [s](const CommandCall& call) { CreateScreenQuad(call, *s); });
  commands.RegisterHandler(u"ModScreenQuadTexture",
                           [s](const CommandCall& call) { ModScreenQuadTexture(call, *s); });
  commands.RegisterHandler(u"AddRenderPipelineEvent",
                           [s](const CommandCall& call) { AddRenderPipelineEvent(call, *s); });
  // This handler ignores its arguments entirely and clears the scene's pipeline.
  commands.RegisterHandler(u"ClearCustomRenderPipeline",
                           [s](const CommandCall&) { s->Pipeline().Clear(); });
}

}  // namespace zy
