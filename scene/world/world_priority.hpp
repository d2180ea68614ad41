// The priority query: among the objects the octree leaf at a point lists
// whose region holds the point and whose name is a prefix (any letter
// case) followed by a number, the one with the greatest number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/matrix4.hpp"

namespace zy {

class ZyWorldData;
class ZyWorldObject;

// The decimal integer the text starts with (an optional sign, then
// digits; 0 when there is none), held to the int range.
int64_t LeadingInteger(std::u16string_view text);

// None without an octree, for an empty prefix, or when nothing qualifies;
// numbers below 0 never win and the first found wins a tie.
const ZyWorldObject* PriorityWorldObject(const ZyWorldData& world, Point3 at,
                                         std::u16string_view prefix);

}  // namespace zy
