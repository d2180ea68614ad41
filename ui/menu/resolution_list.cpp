// InListResolutionData: the supported display modes as the rows of a text
// list, with the mode in use selected.
#include "platform/log.hpp"
#include "script/command_processor.hpp"
#include "ui/input/control_list_view.hpp"
#include "ui/menu/menu_commands.hpp"
#include "ui/menu/menu_system.hpp"

namespace zy {
namespace {

// The last row matching the mode in use; row 0 when none does, and no row
// at all when the list is empty.
int ResolutionRowToSelect(const ResolutionListing& listing) {
  int selected = listing.rows.empty() ? -1 : 0;
  for (size_t i = 0; i < listing.rows.size(); ++i) {
    const ResolutionRow& row = listing.rows[i];
    if (row.width == listing.screen.width && row.height == listing.screen.height &&
        row.depth == listing.screen.depth) {
      selected = int(i);
    }
  }
  return selected;
}

void InListResolutionData(MenuSystem& menus, const MenuCommandContext& context,
                          const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  MenuVisual* visual = menus.Find(call.Arg(0));
  if (!visual) {
    LogLinePair(u"InListResolutionData cannot find menu visual", call.Arg(0));
    return;
  }
  ControlListView* list = visual->AsList();
  if (visual->Kind() != kMenuKindTextList || !list) {
    LogLineNumber(u"InListResolutionData trying to write in a invalid type:", visual->Kind());
    return;
  }
  const ResolutionListing listing =
      context.resolutions ? context.resolutions() : ResolutionListing{};
  list->Clear();
  for (const ResolutionRow& row : listing.rows) list->AddRow(row.text, u"", u"");
  list->SelectRow(ResolutionRowToSelect(listing));
}

}  // namespace

void RegisterResolutionListCommand(ZyCommandProcessor& commands,
                                   const MenuCommandContext& context) {
  commands.RegisterHandler(u"InListResolutionData", [context](const CommandCall& call) {
    InListResolutionData(*context.menus, context, call);
  });
}

}  // namespace zy
