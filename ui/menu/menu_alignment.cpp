// The alignment table.
#include "ui/menu/menu_alignment.hpp"

namespace zy {
namespace {

// Where a visual sits on one axis; with y down, kLow is the left or top edge and kHigh the right
// or bottom edge.
enum class AlignEdge { kLow, kCentre, kHigh };

struct AlignKeyword {
  std::u16string_view name;
  AlignEdge x, y;
};

// Keywords match by exact, case-sensitive comparison, so anything else, such as "Center", is not
// an alignment.
constexpr AlignKeyword kAlignKeywords[] = {
    {u"CENTER", AlignEdge::kCentre, AlignEdge::kCentre},
    {u"LEFT", AlignEdge::kLow, AlignEdge::kCentre},
    {u"RIGHT", AlignEdge::kHigh, AlignEdge::kCentre},
    {u"TOP", AlignEdge::kCentre, AlignEdge::kLow},
    {u"BOTTOM", AlignEdge::kCentre, AlignEdge::kHigh},
    {u"TOPLEFT", AlignEdge::kLow, AlignEdge::kLow},
    {u"TOPRIGHT", AlignEdge::kHigh, AlignEdge::kLow},
    {u"BOTTOMLEFT", AlignEdge::kLow, AlignEdge::kHigh},
    {u"BOTTOMRIGHT", AlignEdge::kHigh, AlignEdge::kHigh},
};

// Centre: -size/2; low edge: -half screen; high edge: half screen - size.
float AlignAxis(AlignEdge edge, int screen, float size, float origin) {
  // Half the screen is taken in integers before the float: a width of 1025 gives 512, not 512.5.
  const float half = float(screen / 2);
  switch (edge) {
    case AlignEdge::kLow:
      return -half - origin;
    case AlignEdge::kHigh:
      // Example: screen 800, size 100 and origin 0 give 400 - 100 = 300, so the visual's right
      // edge meets the screen's.
      return half - size - origin;
    case AlignEdge::kCentre:
      break;
  }
  return -size / 2.0f - origin;
}

}  // namespace

std::optional<MenuAlignOffset> MenuAlignment(std::u16string_view keyword,
                                             const MenuAlignInput& in) {
  for (const AlignKeyword& k : kAlignKeywords) {
    if (k.name != keyword) continue;
    MenuAlignOffset offset;
    // Only x takes the text shift: width 200 with factor 0.5 moves the text 100 to the right of
    // the aligned place.
    offset.x = AlignAxis(k.x, in.screenWidth, in.width, in.originX) + in.width * in.textFactor;
    offset.y = AlignAxis(k.y, in.screenHeight, in.height, in.originY);
    return offset;
  }
  return std::nullopt;
}

}  // namespace zy
