// GetPriorityWorldObject's search.
#include "scene/world/world_priority.hpp"

#include <limits>

#include "scene/records/upper_key.hpp"
#include "scene/world/world_data.hpp"

namespace zy {
namespace {

// The test is inclusive on every axis, so a point lying exactly on a face or edge of the region
// counts as held.
bool RegionHoldsPoint(const ZyBox& region, Point3 p) {
  return p.x >= region.min.x && p.x <= region.max.x && p.y >= region.min.y &&
         p.y <= region.max.y && p.z >= region.min.z && p.z <= region.max.z;
}

}  // namespace

// Digits build up in value, which is clamped to 2147483648 as it goes, so a long run of digits
// cannot overflow. A negative result keeps that bound and a positive one is cut to 2147483647:
// "-99999999999" gives -2147483648, "5abc" gives 5, and "" or "x" gives 0.
int64_t LeadingInteger(std::u16string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return -value;
  return value > kLimit - 1 ? kLimit - 1 : value;
}

const ZyWorldObject* PriorityWorldObject(const ZyWorldData& world, Point3 at,
                                         std::u16string_view prefix) {
  const ZyOctTree* tree = world.Tree();
  if (!tree || prefix.empty()) return nullptr;
  const std::u16string key = UpperKey(prefix);
  const ZyWorldObject* winner = nullptr;
  // Starting at -1 lets a number of 0 win, while negatives never do. The strict comparison below
  // keeps the first object found when two numbers tie.
  int64_t best = -1;
  for (int32_t id : tree->ObjectsAt(at)) {
    const ZyWorldObject* object = world.FindById(id);
    // The leaf only lists candidates. An id the world no longer finds is skipped, and so is an
    // object whose own region does not hold the point.
    if (!object || !RegionHoldsPoint(object->region, at)) continue;
    const std::u16string& name = object->Key();
    // The name must be longer than the upper-cased prefix and start with it. A name equal to the
    // prefix has no number part and is skipped.
    if (name.size() <= key.size() || name.compare(0, key.size(), key) != 0) continue;
    const int64_t number = LeadingInteger(std::u16string_view(name).substr(key.size()));
    if (number > best) {
      best = number;
      winner = object;
    }
  }
  return winner;
}

}  // namespace zy
