// The screen alignments of UISetPosition: a keyword to the local
// translation that puts a visual of a size at that edge or corner of the
// screen (origin at the centre, y down, integer half sizes).
#pragma once

#include <optional>
#include <string_view>

namespace zy {

struct MenuAlignInput {
  int screenWidth = 0, screenHeight = 0;
  float width = 0, height = 0;
  float originX = 0, originY = 0;
  float textFactor = 0;  // texts: shifted right by width x factor
};

struct MenuAlignOffset {
  float x = 0, y = 0;
};

// Nothing for a keyword that is not an alignment.
std::optional<MenuAlignOffset> MenuAlignment(std::u16string_view keyword, const MenuAlignInput& in);

}  // namespace zy
