// The menu commands: creating frames and texts, showing and hiding with
// fades, scripts, filters, tooltips (menu_commands.cpp); placing, turning,
// scaling and colouring visuals (menu_place_commands.cpp); the resolution
// list (resolution_list.cpp). Thin handlers over the menu system.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zy {

class MenuSystem;
class ZyCommandProcessor;

struct ResolutionRow {
  std::u16string text;  // "1024x768x32"
  uint32_t width = 0, height = 0, depth = 0;
};

struct ResolutionListing {
  std::vector<ResolutionRow> rows;
  ResolutionRow screen;  // the mode in use (text unused)
};

struct MenuCommandContext {
  MenuSystem* menus = nullptr;
  std::function<ResolutionListing()> resolutions;  // empty: no list
};

void RegisterMenuCommands(ZyCommandProcessor& commands, const MenuCommandContext& context);
void RegisterMenuPlaceCommands(ZyCommandProcessor& commands, MenuSystem& menus);
void RegisterResolutionListCommand(ZyCommandProcessor& commands, const MenuCommandContext& context);

}  // namespace zy
