// Menu command handlers that place, turn, scale, colour and blend visuals,
// and the pointer ramp.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/log.hpp"
#include "render/gl/state_manager.hpp"
#include "script/command_processor.hpp"
#include "ui/input/input_handler.hpp"
#include "ui/menu/menu_alignment.hpp"
#include "ui/menu/menu_commands.hpp"
#include "ui/menu/menu_system.hpp"

namespace zy {
namespace {

// Looks up argument 0 and logs the message with that id when the visual is missing.
MenuVisual* FindPlaced(MenuSystem& menus, const CommandCall& call, std::u16string_view missing) {
  MenuVisual* visual = menus.Find(call.Arg(0));
  if (!visual) LogLinePair(missing, call.Arg(0));
  return visual;
}

// W and H change places while the view is rotated.
void ScreenSize(ZyStateManager& state, int& width, int& height) {
  width = state.ScreenWidth();
  height = state.ScreenHeight();
  // Example: 1024 x 768 with the view rotated is treated as 768 x 1024.
  if (state.Projection().ViewRotated()) std::swap(width, height);
}

// Arguments: visual, alignment keyword, then optional x and y offsets.
void UISetPosition(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  MenuVisual* v =
      FindPlaced(menus, call, u"ProcessPendingCommands-CMD_UISetPosition cannot find visual ");
  if (!v) return;
  MenuAlignInput in;
  ScreenSize(*menus.Host().state, in.screenWidth, in.screenHeight);
  in.width = v->width;
  in.height = v->height;
  in.originX = v->originX;
  in.originY = v->originY;
  // Only texts pass their shift factor; every other kind aligns by its plain box.
  in.textFactor = v->Kind() == kMenuKindText ? v->DrawShiftFactor() : 0.0f;
  if (const std::optional<MenuAlignOffset> at = MenuAlignment(call.Arg(1), in)) {
    // The local matrix is reset first, so any earlier turn or scale is dropped before the aligned
    // translation.
    v->local = kIdentity16;
    v->SetLocalTranslation(at->x, at->y);
  } else {
    // An unknown keyword is logged and leaves the matrix as it was; the offsets below still apply.
    LogLinePair(u"ProcessPendingCommands-CMD_UISetPosition alighnment define not found ",
                call.Arg(1));
  }
  // Offsets add to the translation already set: LEFT on an 800-wide screen with origin 0 and
  // offset 10 gives x = -390.
  if (call.Count() >= 3) v->local[12] += float(call.Float(2));
  if (call.Count() >= 4) v->local[13] += float(call.Float(3));
}

void UISetPositionAbs(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  if (MenuVisual* v = FindPlaced(menus, call, u"UISetPositionAbs cannot find visual ")) {
    v->SetLocalTranslation(float(call.Float(1)), float(call.Float(2)));
  }
}

void UICenterToPosition(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgsOld(3)) return;
  MenuVisual* v =
      FindPlaced(menus, call, u"ProcessPendingCommands-CMD_UICenterToPosition cannot find visual ");
  if (!v) return;
  // The matrix is reset as in UISetPosition, and the point given becomes the visual's centre: x 0,
  // width 200 and origin 0 give -100.
  v->local = kIdentity16;
  v->SetLocalTranslation(float(call.Float(1)) - v->width / 2.0f - v->originX,
                         float(call.Float(2)) - v->height / 2.0f - v->originY);
}

void UIRelativePos(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  MenuVisual* v = FindPlaced(menus, call, u"UIRelativePos cannot find visual ");
  if (!v) return;
  float x = float(call.Float(1)), y = float(call.Float(2));
  // The parent's position is added, and the sum moves the current translation rather than
  // replacing it: a parent at (50, 20) with arguments (10, 5) moves the visual by (60, 25).
  if (v->Parent()) {
    const Point3 p = v->Parent()->Position();
    x += p.x;
    y += p.y;
  }
  v->local[12] += x;
  v->local[13] += y;
}

void UISetPositionByMouse(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  MenuVisual* v = FindPlaced(menus, call, u"UISetPositionByMouse cannot find visual ");
  if (!v) return;
  InputHandler* input = menus.Host().state->Input();
  // Without an input handler the pointer counts as (0, 0).
  float x = input ? float(input->CentredX()) : 0.0f;
  float y = input ? float(input->CentredY()) : 0.0f;
  if (call.Count() >= 2) {
    const DynValue* value = call.Processor().DynValues().GetByName(call.Arg(1));
    // A missing or non-vector value is logged, and the visual is not moved.
    if (!value || value->type != DYN_VECTOR) {
      LogLinePair(u"UISetPositionByMouse getvalue cannot find id", call.Arg(1));
      return;
    }
    x += value->vector.x;
    y += value->vector.y;
  }
  v->SetLocalTranslation(x, y);
}

void UISetColor(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgs(5)) return;
  MenuVisual* v = FindPlaced(menus, call, u"UISetColor cannot find visual");
  if (!v) return;
  const float r = float(call.Float(1)), g = float(call.Float(2)), b = float(call.Float(3)),
              a = float(call.Float(4));
  const bool recurse = call.Count() >= 6 && call.Flag(5);
  // A stack walk: without the recursion flag the loop stops after the named visual; with it, every
  // descendant is coloured too.
  std::vector<MenuVisual*> walk{v};
  while (!walk.empty()) {
    MenuVisual* next = walk.back();
    walk.pop_back();
    next->SetColour(r, g, b, a);
    if (!recurse) break;
    for (const auto& child : next->Children()) walk.push_back(child.get());
  }
}

void UISetBlend(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  MenuVisual* v = FindPlaced(menus, call, u"Cannot find menu visual");
  if (!v) return;
  const NameIdMap& modes = call.Processor().Keywords(KeywordMap::kBlendMode);
  if (!modes.Contains(call.Arg(1))) {
    LogLinePair(u"UISetBlend unknown blend mode, using NONE", call.Arg(1));
  }
  // The looked-up id is applied even when the mode was logged as unknown.
  v->SetBlendMode(modes.LookupId(call.Arg(1)));
}

// The angle is in degrees, about the screen normal, turning the visual
// about its own origin (before its translation).
void UIRotate(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  MenuVisual* v = FindPlaced(menus, call, u"UIRotate failed to find visual");
  if (!v) return;
  // Degrees to radians: 90 gives pi/2, so cos is 0 and sin is 1.
  const float a = float(call.Float(1)) * std::numbers::pi_v<float> / 180.0f;
  Matrix16 turn = kIdentity16;
  turn[0] = std::cos(a);
  turn[1] = std::sin(a);
  turn[4] = -std::sin(a);
  turn[5] = std::cos(a);
  // The turn is combined with the existing matrix, so successive UIRotate calls accumulate.
  v->local = Multiply(turn, v->local);
}

// Scales about the visual's own origin (before its translation).
void UIScale(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgs(4)) return;
  MenuVisual* v = FindPlaced(menus, call, u"UIScale failed to find visual");
  if (!v) return;
  Matrix16 scale = kIdentity16;
  scale[0] = float(call.Float(1));
  scale[5] = float(call.Float(2));
  scale[10] = float(call.Float(3));
  // Like UIRotate, the scale builds on earlier scales and turns instead of replacing them.
  v->local = Multiply(scale, v->local);
}

// The direction (world x and z as screen x and y) becomes the visual's y
// axis, its facing stays z, and x completes the basis; position kept. A
// direction without length leaves the visual as it was.
void TurnInScreenPlane(MenuVisual& v, float dx, float dy) {
  const float length = std::sqrt(dx * dx + dy * dy);
  // A zero, infinite or NaN length returns here; NaN passes the first test but fails isfinite.
  if (length <= 0.0f || !std::isfinite(length)) return;
  // Direction (3, 4) has length 5, so y becomes (0.6, 0.8, 0).
  const Point3 y{dx / length, dy / length, 0.0f};
  const Point3 z = v.facing;
  // x = y cross z; with that y and facing (0, 0, 1), x is (0.8, -0.6, 0).
  const Point3 x{y.y * z.z - y.z * z.y, y.z * z.x - y.x * z.z, y.x * z.y - y.y * z.x};
  const float rows[3][3] = {{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}};
  for (int r = 0; r < 3; ++r) {
    // Only elements 0-2, 4-6 and 8-10 are written, so the translation in 12-14 is kept.
    for (int c = 0; c < 3; ++c) v.local[size_t(r * 4 + c)] = rows[r][c];
  }
}

void RotationOnly(MenuSystem& menus, const CommandCall& call, bool inverse) {
  if (!call.RequireArgs(2)) return;
  const std::u16string name(call.Name());
  // The command's own name prefixes the log lines, so both commands share this body.
  MenuVisual* v = FindPlaced(menus, call, name + u" cannot find visual");
  if (!v) return;
  DynMatrix m;
  if (!call.Processor().DynValues().GetMatrix(call.Arg(1), m)) {
    LogLinePair(name + u" m_dynValueSystem.GetValue cannot find id", call.Arg(1));
    return;
  }
  // The forward (z) axis of the rotation, or of its inverse (the transpose).
  if (inverse) {
    // m[2] and m[8] mirror each other across the diagonal, so the transpose's entry reads m[2]
    // where the matrix reads m[8]; m[10] lies on the diagonal and serves both.
    TurnInScreenPlane(*v, m[2], m[10]);
  } else {
    TurnInScreenPlane(*v, m[8], m[10]);
  }
}

// visual, x at left, x at right, y at top, y at bottom, exponent, x value, y value:
// the pointer's place across the visual (0 .. 1 each way, clamped), raised
// to the exponent (1 when not above 0), ramps each value between its two ends.
void UIMouseRamp(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgs(8)) return;
  MenuVisual* v = FindPlaced(menus, call, u"UIMouseRamp cannot find ui visual");
  if (!v) return;
  InputHandler* input = menus.Host().state->Input();
  const Point3 p = v->Position();
  // Without an input handler the pointer is taken at the visual's own position, so both ramps give
  // their first ends.
  const float px = input ? float(input->CentredX()) : p.x;
  const float py = input ? float(input->CentredY()) : p.y;
  // A size of zero or less counts as 1, which keeps the division finite.
  const float w = v->width > 0 ? v->width : 1.0f, h = v->height > 0 ? v->height : 1.0f;
  float exponent = float(call.Float(5));
  // NaN fails the first test, so it also falls back to 1.
  if (!(exponent > 0.0f) || !std::isfinite(exponent)) exponent = 1.0f;
  // Example: a visual at x 100 with width 200 and the pointer at 200 gives 0.5; exponent 2 makes
  // that 0.25, and ends 0 and 10 give 2.5.
  const float u = std::pow(std::clamp((px - p.x) / w, 0.0f, 1.0f), exponent);
  const float t = std::pow(std::clamp((py - p.y) / h, 0.0f, 1.0f), exponent);
  const double x0 = call.Float(1), x1 = call.Float(2), y0 = call.Float(3), y1 = call.Float(4);
  DynValueSystem& values = call.Processor().DynValues();
  // A failed first set returns before the second value is touched.
  if (!values.SetFromNumber(call.Arg(6), x0 + (x1 - x0) * u)) {
    LogLinePair(u"UIMouseRamp setvalue cannot find id", call.Arg(6));
    return;
  }
  if (!values.SetFromNumber(call.Arg(7), y0 + (y1 - y0) * t)) {
    LogLinePair(u"UIMouseRamp setvalue cannot find id", call.Arg(7));
  }
}

}  // namespace

void RegisterMenuPlaceCommands(ZyCommandProcessor& commands, MenuSystem& menus) {
  MenuSystem* m = &menus;
  // Handlers keep a pointer to menus, which must outlive the processor's handlers.
  auto add = [&](std::u16string_view name, void (*handler)(MenuSystem&, const CommandCall&)) {
    commands.RegisterHandler(name, [m, handler](const CommandCall& call) { handler(*m, call); });
  };
  add(u"UISetPosition", UISetPosition);
  add(u"UISetPositionAbs", UISetPositionAbs);
  add(u"UICenterToPosition", UICenterToPosition);
  add(u"UIRelativePos", UIRelativePos);
  add(u"UISetPositionByMouse", UISetPositionByMouse);
  add(u"UISetColor", UISetColor);
  add(u"UISetBlend", UISetBlend);
  add(u"UIRotate", UIRotate);
  add(u"UIScale", UIScale);
  add(u"UIMouseRamp", UIMouseRamp);
  commands.RegisterHandler(u"UISetRotationOnly",
                           [m](const CommandCall& call) { RotationOnly(*m, call, false); });
  commands.RegisterHandler(u"UISetInvRotationOnly",
                           [m](const CommandCall& call) { RotationOnly(*m, call, true); });
}

}  // namespace zy
