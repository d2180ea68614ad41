// Theme command handlers.
#include "ui/theme/theme_commands.hpp"

#include <cstdlib>
#include <string_view>

#include "platform/log.hpp"
#include "script/command_processor.hpp"
#include "ui/theme/ui_theme.hpp"

namespace zy {
namespace {

// A command that stores its four integers as one element; half of them
// store the third and fourth in swapped places.
struct ThemeElementCommand {
  std::u16string_view name;
  ThemePart part;
  // When set, the stored p2 is the fourth argument and p3 the third.
  bool swapLastTwo;
  std::u16string_view countMessage;
};

// Each entry is registered by name, and the handlers keep pointers into this array, which has
// static storage.
constexpr ThemeElementCommand kThemeElementCommands[] = {
    {u"SetThemeCntrlBackground", ThemePart::kControlBackground, true,
     u"ProcessPendingCommands-CMD_SetThemeCntrlBackground incorrect parameter count:"},
    {u"SetThemeSliderBackground", ThemePart::kSliderBackground, false,
     u"ProcessPendingCommands-CMD_SetThemeSliderBackground incorrect parameter count:"},
    {u"SetThemeSliderArrows", ThemePart::kSliderArrows, true,
     u"ProcessPendingCommands-CMD_SetThemeSliderArrows incorrect parameter count:"},
    {u"SetThemeSlider", ThemePart::kSlider, false,
     u"ProcessPendingCommands-CMD_SetThemeSlider incorrect parameter count:"},
    {u"SetSliderBar", ThemePart::kSliderBar, true, u"SetSliderBar incorrect parameter count:"},
    {u"SetSliderBarBtn", ThemePart::kSliderBarButton, true,
     u"SetSliderBarBtn incorrect parameter count:"},
    {u"SetThemeBasicEditBox", ThemePart::kBasicEditBox, true,
     u"SetThemeBasicEditBox incorrect parameter count:"},
    {u"SetThemeMeterBackground", ThemePart::kMeterBackground, false,
     u"ProcessPendingCommands-CMD_SetThemeMeterBackground incorrect parameter count:"},
    {u"SetThemeMeterOverlay", ThemePart::kMeterOverlay, false,
     u"ProcessPendingCommands-CMD_SetThemeMeterOverlay incorrect parameter count:"},
    {u"SetThemeMeter", ThemePart::kMeter, false,
     u"ProcessPendingCommands-CMD_SetThemeMeter incorrect parameter count:"},
    {u"SetThemeStdButton", ThemePart::kStdButton, true,
     u"ProcessPendingCommands-CMD_SetThemeStdButton incorrect parameter count:"},
};

// Arguments beyond `required` are ignored; too few logs the message with the count received and
// the command does nothing.
bool ThemeArgsAtLeast(const CommandCall& call, int required, std::u16string_view message) {
  if (call.Count() >= required) return true;
  LogLineNumber(message, call.Count());
  return false;
}

struct ThemeArgs4 {
  int a0, a1, a2, a3;
};

ThemeArgs4 ReadThemeArgs4(const CommandCall& call) {
  return {call.Int(0), call.Int(1), call.Int(2), call.Int(3)};
}

float ThemeNumber(long long value) { return float(value); }

// Example: SetThemeStdButton 0 64 32 0 swaps the last two, storing {0, 64, 0, 32}; SetThemeSlider
// 0 64 32 0 stores them in order.
void SetThemeElement(const CommandCall& call, UiTheme& theme, const ThemeElementCommand& command) {
  if (!ThemeArgsAtLeast(call, 4, command.countMessage)) return;
  const ThemeArgs4 a = ReadThemeArgs4(call);
  const int third = command.swapLastTwo ? a.a3 : a.a2;
  const int fourth = command.swapLastTwo ? a.a2 : a.a3;
  theme.SetElement(command.part, {ThemeNumber(a.a0), ThemeNumber(a.a1), ThemeNumber(third),
                                  ThemeNumber(fourth)});
}

// Four bands of equal height between a3 and a2: unchecked, unchecked
// hovered, checked, checked hovered.
void SetThemeCheckBox(const CommandCall& call, UiTheme& theme) {
  if (!ThemeArgsAtLeast(call, 4, u"SetThemCheckBox incorrect parameter count:")) return;
  const ThemeArgs4 a = ReadThemeArgs4(call);
  // The subtraction is done in long long so that it cannot overflow int. Example: a2=128 and a3=0
  // give q=32, and the bands store rows (32,0), (64,32), (96,64) and (128,96). Integer division
  // drops any remainder, so a span of 130 leaves the last two rows unused.
  const long long q = std::llabs(static_cast<long long>(a.a2) - a.a3) / 4;
  constexpr ThemePart kBands[] = {ThemePart::kCheckBoxUnchecked,
                                  ThemePart::kCheckBoxUncheckedHovered,
                                  ThemePart::kCheckBoxChecked, ThemePart::kCheckBoxCheckedHovered};
  for (long long k = 0; k < 4; ++k) {
    theme.SetElement(kBands[k], {ThemeNumber(a.a0), ThemeNumber(a.a1),
                                 ThemeNumber(a.a3 + (k + 1) * q), ThemeNumber(a.a3 + k * q)});
  }
}

void SetThemeFrameCloseBtn(const CommandCall& call, UiTheme& theme) {
  if (!ThemeArgsAtLeast(call, 4, u"SetThemeFrameCloseBtn incorrect parameter count:")) return;
  const ThemeArgs4 a = ReadThemeArgs4(call);
  // Two bands of half the span each: a2=64 and a3=0 give q=32, so the normal button is rows (32,0)
  // and the pressed one (64,32).
  const long long q = std::llabs(static_cast<long long>(a.a2) - a.a3) / 2;
  const float p0 = ThemeNumber(a.a0), p1 = ThemeNumber(a.a1);
  theme.SetElement(ThemePart::kCloseButton, {p0, p1, ThemeNumber(a.a3 + q), ThemeNumber(a.a3)});
  theme.SetElement(ThemePart::kCloseButtonPressed,
                   {p0, p1, ThemeNumber(a.a3 + 2 * q), ThemeNumber(a.a3 + q)});
}

void SetThemeFrame(const CommandCall& call, UiTheme& theme) {
  if (!ThemeArgsAtLeast(call, 4, u"SetThemeFrame incorrect parameter count:")) return;
  const ThemeArgs4 a = ReadThemeArgs4(call);
  theme.SetElement(ThemePart::kFrame, {ThemeNumber(a.a0), ThemeNumber(a.a1), ThemeNumber(a.a2),
                                       ThemeNumber(a.a3)});
  // The fifth and sixth arguments are the inset; a missing one is set to 0, so a later
  // four-argument SetThemeFrame clears any inset set before.
  theme.SetFrameInset(call.Count() >= 5 ? float(call.Float(4)) : 0.0f,
                      call.Count() >= 6 ? float(call.Float(5)) : 0.0f);
}

void SetThemeTextColor(const CommandCall& call, UiTheme& theme) {
  if (!ThemeArgsAtLeast(call, 3, u"SetThemeTextColor incorrect parameter count:")) return;
  // The arguments are red, green and blue; the half colour is derived from them.
  theme.SetTextColour({float(call.Float(0)), float(call.Float(1)), float(call.Float(2))});
}

}  // namespace

// The handlers keep a pointer to `theme`, so it must outlive every handler registered here.
void RegisterThemeCommands(ZyCommandProcessor& commands, UiTheme& theme) {
  UiTheme* t = &theme;
  for (const ThemeElementCommand& command : kThemeElementCommands) {
    const ThemeElementCommand* c = &command;
    commands.RegisterHandler(command.name,
                             [t, c](const CommandCall& call) { SetThemeElement(call, *t, *c); });
  }
  commands.RegisterHandler(u"SetThemeTexture", [t](const CommandCall& call) {
    if (call.RequireArgsOld(1)) t->SetTextureName(call.Arg(0));
  });
  commands.RegisterHandler(u"SetThemeCheckBox",
                           [t](const CommandCall& call) { SetThemeCheckBox(call, *t); });
  commands.RegisterHandler(u"SetThemeFrameCloseBtn",
                           [t](const CommandCall& call) { SetThemeFrameCloseBtn(call, *t); });
  commands.RegisterHandler(u"SetThemeFrame",
                           [t](const CommandCall& call) { SetThemeFrame(call, *t); });
  commands.RegisterHandler(u"SetThemeTextColor",
                           [t](const CommandCall& call) { SetThemeTextColor(call, *t); });
  commands.RegisterHandler(u"UISetThemeFont", [t](const CommandCall& call) {
    if (call.RequireArgs(1)) t->SetFontName(call.Arg(0));
  });
}

}  // namespace zy
