// Menu command handlers: creation, showing and hiding, fades, scripts,
// focus, filters, dragging, click zone and tooltips.
#include "ui/menu/menu_commands.hpp"

#include <string_view>

#include "platform/log.hpp"
#include "render/gl/state_manager.hpp"
#include "script/command_processor.hpp"
#include "ui/input/input_handler.hpp"
#include "ui/menu/menu_frame.hpp"
#include "ui/menu/menu_system.hpp"
#include "ui/menu/menu_text.hpp"

namespace zy {
namespace {

// The log line of a visual a command cannot find (the message without its
// colon: the pair adds it).
MenuVisual* FindMenuOrLog(MenuSystem& menus, const CommandCall& call, int arg,
                          std::u16string_view message) {
  // Looks the visual up by the text of argument arg and logs the message with that text when it is
  // missing; the caller then gets null.
  MenuVisual* visual = menus.Find(call.Arg(arg));
  if (!visual) LogLinePair(message, call.Arg(arg));
  return visual;
}

// Arguments: id, title, Escape-closes flag, x, y, width, height, and an optional close-button flag
// as the eighth.
void UICreateFrame(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgsOld(7)) return;
  MenuFrameSettings settings;
  settings.title = call.Arg(1);
  settings.escapeCloses = call.Flag(2);
  settings.width = float(call.Float(5));
  settings.height = float(call.Float(6));
  // Flag(7) is only read when an eighth argument exists; without one the frame has no close
  // button.
  settings.closeButton = call.Count() >= 8 && call.Flag(7);
  auto frame = std::make_unique<MenuFrame>(menus.Host(), call.Arg(0), settings);
  frame->SetLocalTranslation(float(call.Float(3)), float(call.Float(4)));
  // The cast relies on AddTopLevel handing back the frame it was given, now owned by the menu
  // system.
  MenuFrame& placed = static_cast<MenuFrame&>(menus.AddTopLevel(std::move(frame)));
  // A missing factory, or one that returns null, leaves the frame without a button even when one
  // was asked for.
  if (!settings.closeButton || !menus.closeButtonFactory) return;
  if (std::unique_ptr<MenuVisual> button = menus.closeButtonFactory(menus.Host(), placed)) {
    // The button sits at the frame's top right inside the insets: width 300 with insets 8 and 6
    // puts it at (292, 6).
    button->SetLocalTranslation(settings.width - placed.InsetX(), placed.InsetY());
    button->StartAs(placed.Visible());
    placed.AddChild(std::move(button));
  }
}

// id, parent, text, x, y, wrap width, alignment, red, green, blue [, font]
void UICreateText(MenuSystem& menus, const CommandCall& call) {
  // Any count other than 10 or 11 is logged with the count, and nothing is created.
  if (call.Count() != 10 && call.Count() != 11) {
    LogLineNumber(u"ProcessPendingCommands-CMD_UICreateText incorrect parameter count:",
                  call.Count());
    return;
  }
  MenuTextStyle style;
  if (call.Count() == 11) style.font = call.Arg(10);
  style.wrapWidth = float(call.Float(5));
  style.alignment = float(call.Float(6));
  style.red = float(call.Float(7));
  style.green = float(call.Float(8));
  style.blue = float(call.Float(9));
  auto text = std::make_unique<MenuText>(menus.Host(), call.Arg(0), call.Arg(2), style, true);
  // The eleventh argument serves twice, as the style's font and as the text's theme name.
  if (call.Count() == 11) text->themeName = call.Arg(10);
  // Argument 1 names the parent, and arguments 3 and 4 give the place.
  menus.Place(std::move(text), call.Arg(1), float(call.Float(3)), float(call.Float(4)));
}

void TurnMenuOn(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return;
  MenuVisual* visual = menus.Find(call.Arg(0));
  if (!visual) return;
  // The fade time is set before the visibility check, so a menu that is already showing still
  // takes the new time.
  if (call.Count() >= 2) visual->SetFadeTime(call.Int(1), true);
  // When the menu is already visible, its show scripts are not run again.
  if (visual->Visible()) return;
  // A child is shown in place; a top-level visual goes through BringToFront by its id instead.
  if (visual->Parent()) {
    visual->Show();
  } else {
    menus.BringToFront(call.Arg(0));
  }
  visual->RunShowScripts();
}

void TurnMenuOff(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return;
  MenuVisual* visual = menus.Find(call.Arg(0));
  if (!visual) return;
  // Unlike TurnMenuOn there is no visibility check, so Hide is called on a hidden menu too.
  if (call.Count() >= 2) visual->SetFadeTime(call.Int(1), true);
  visual->Hide();
}

void ToggleMenu(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return;
  MenuVisual* visual = menus.Find(call.Arg(0));
  if (!visual) return;
  // ToggleMenu takes no fade time, and show scripts run only on the way to visible.
  if (visual->Visible()) {
    visual->Hide();
    return;
  }
  visual->Show();
  visual->RunShowScripts();
}

void SetUiVisFade(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  MenuVisual* visual = menus.Find(call.Arg(0));
  if (!visual) return;
  // The third argument's flag counts as false when the argument is absent.
  visual->SetFadeTime(call.Int(1), call.Count() >= 3 && call.Flag(2));
}

void RemoveMenuVisualByID(MenuSystem& menus, const CommandCall& call) {
  // Argument 0 is the parent and argument 1 the child's id; only a missing parent is logged.
  if (!call.RequireArgsOld(2)) return;
  MenuVisual* parent = FindMenuOrLog(
      menus, call, 0, u"ProcessPendingCommands-CMD_RemoveMenuVisualByID cannot find parent visual");
  if (parent) menus.RemoveChild(*parent, call.Arg(1));
}

void UISetFocus(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return;
  MenuVisual* visual = menus.Find(call.Arg(0));
  // A visual that is already focused is left alone, so its focus script is not posted twice.
  if (!visual || visual->focused) return;
  // An empty focus script posts nothing, because MenuHost::Post skips empty text.
  menus.Host().Post(visual->focusScript);
  visual->focused = true;
  if (InputHandler* input = menus.Host().state->Input()) {
    // Typed text and the backspace count are reset on each focus change, both here and in
    // UIUnFocus.
    input->TakeTypedText(u"");
    input->SetBackspaceCount(0);
  }
}

void UIUnFocus(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgsOld(1)) return;
  MenuVisual* visual =
      FindMenuOrLog(menus, call, 0, u"ProcessPendingCommands-CMD_UIUnFocus cannot find visual");
  // Only a focused visual changes; a missing one has already been logged.
  if (!visual || !visual->focused) return;
  visual->focused = false;
  if (InputHandler* input = menus.Host().state->Input()) {
    input->TakeTypedText(u"");
    input->SetBackspaceCount(0);
  }
}

void SetUIFocusScript(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  MenuVisual* visual = menus.Find(call.Arg(0));
  if (!visual) return;
  visual->focusScript = call.Arg(1);
  // Without a third argument the unfocus script is cleared rather than kept.
  visual->unfocusScript = call.Count() >= 3 ? call.Arg(2) : std::u16string();
}

// A handler that finds its visual (logging the message when it cannot)
// and sets one thing on it.
template <typename Set>
void WithVisual(MenuSystem& menus, const CommandCall& call, int required, bool old_count,
                std::u16string_view missing, Set set) {
  // old_count chooses which of the processor's two argument checks applies.
  if (!(old_count ? call.RequireArgsOld(required) : call.RequireArgs(required))) return;
  if (MenuVisual* visual = FindMenuOrLog(menus, call, 0, missing)) set(*visual);
}

// visual, text [, alignment [, wrap width [, dx, dy]]]; five arguments are a wrong count.
void UISetToolTip(MenuSystem& menus, const CommandCall& call) {
  // Two, three, four, or six and more arguments are accepted; five would give dx without dy.
  if (call.Count() < 2 || call.Count() == 5) {
    LogLineNumber(u"ProcessPendingCommands-CMD_UISetToolTip incorrect parameter count:",
                  call.Count());
    return;
  }
  MenuVisual* visual = FindMenuOrLog(
      menus, call, 0, u"ProcessPendingCommands-CMD_UISetToolTip cannot find menu visual");
  if (!visual) return;
  visual->tooltipText = call.Arg(1);
  // Each optional field is set only when its argument is present, so otherwise the earlier value
  // stays.
  if (call.Count() >= 3) visual->tooltipAlignment = float(call.Float(2));
  if (call.Count() >= 4) visual->tooltipWrap = call.Int(3);
  if (call.Count() >= 6) {
    visual->tooltipOffsetX = float(call.Float(4));
    visual->tooltipOffsetY = float(call.Float(5));
  }
}

// visual, text [, text ...]: the texts joined without separator.
void UISetText(MenuSystem& menus, const CommandCall& call) {
  if (!call.RequireArgsOld(2)) return;
  MenuVisual* visual =
      FindMenuOrLog(menus, call, 0, u"ProcessPendingCommands-CMD_UISetText cannot find visual");
  if (!visual) return;
  std::u16string joined;
  // Arguments "t", "Hello ", "world" give "Hello world".
  for (int i = 1; i < call.Count(); ++i) joined += call.Arg(i);
  // A false return is logged together with the visual's kind number.
  if (!visual->SetShownText(std::move(joined))) {
    LogLineNumber(u"ProcessPendingCommands-CMD_UISetText invalid type:", visual->Kind());
  }
}

}  // namespace

// Each handler keeps the MenuSystem pointer from the context, so context.menus must be set and
// must outlive the processor's handlers.
void RegisterMenuCommands(ZyCommandProcessor& commands, const MenuCommandContext& context) {
  MenuSystem* m = context.menus;
  // add turns a plain handler function into a processor callback bound to that pointer.
  auto add = [&](std::u16string_view name, void (*handler)(MenuSystem&, const CommandCall&)) {
    commands.RegisterHandler(name, [m, handler](const CommandCall& call) { handler(*m, call); });
  };
  add(u"UICreateFrame", UICreateFrame);
  add(u"UICreateText", UICreateText);
  add(u"TurnMenuOn", TurnMenuOn);
  add(u"TurnMenuOff", TurnMenuOff);
  add(u"ToggleMenu", ToggleMenu);
  add(u"SetUiVisFade", SetUiVisFade);
  add(u"RemoveMenuVisualByID", RemoveMenuVisualByID);
  add(u"UISetFocus", UISetFocus);
  add(u"UIUnFocus", UIUnFocus);
  add(u"SetUIFocusScript", SetUIFocusScript);
  add(u"UISetToolTip", UISetToolTip);
  add(u"UISetText", UISetText);
  // This command takes no arguments.
  commands.RegisterHandler(u"TurnAllMenusOff", [m](const CommandCall&) { m->HideAll(); });
  commands.RegisterHandler(u"SetUIFocusFilter", [m](const CommandCall& call) {
    WithVisual(*m, call, 2, true, u"ProcessPendingCommands-CMD_SetUIFocusFilter cannot find visual",
               [&](MenuVisual& v) { v.focusFilter = call.Int(1); });
  });
  commands.RegisterHandler(u"UISetGameInputFilter", [m](const CommandCall& call) {
    WithVisual(*m, call, 2, true,
               u"ProcessPendingCommands-CMD_UISetGameInputFilter cannot find visual",
               [&](MenuVisual& v) { v.SetGameInputFilter(call.Flag(1)); });
  });
  commands.RegisterHandler(u"UISetDragState", [m](const CommandCall& call) {
    WithVisual(*m, call, 2, true, u"ProcessPendingCommands-CMD_UISetDragState cannot find visual",
               [&](MenuVisual& v) { v.dragEnabled = call.Flag(1); });
  });
  // The click-zone modifier is stored negated: an argument of 5 makes hitInset -5.
  commands.RegisterHandler(u"SetClickZoneModifier", [m](const CommandCall& call) {
    WithVisual(*m, call, 2, true,
               u"ProcessPendingCommands-CMD_SetClickZoneModifier cannot find visual",
               [&](MenuVisual& v) { v.hitInset = -call.Int(1); });
  });
  commands.RegisterHandler(u"UISetToolTipSpeed", [m](const CommandCall& call) {
    if (!call.RequireArgs(2)) return;
    // Unlike the other handlers, this one does not log a missing visual.
    if (MenuVisual* v = m->Find(call.Arg(0))) v->SetTooltipDelay(call.Unsigned(1));
  });
  // The placing commands and the resolution list are registered on the same processor.
  RegisterMenuPlaceCommands(commands, *m);
  RegisterResolutionListCommand(commands, context);
}

}  // namespace zy
