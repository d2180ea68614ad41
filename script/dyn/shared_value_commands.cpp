// DYNSetText, RandomizeDynValueByID and ParseToDyn on any value store.
#include "script/dyn/shared_value_commands.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/conversions.hpp"
#include "platform/log.hpp"
#include "script/interpreter/script_limits.hpp"

namespace zy {
namespace {

// The range low..high-1 from "max" or "a, b". Equal bounds (a max of 0)
// are refused; bounds given the wrong way round are logged and swapped.
bool SharedRandomBounds(const ValueCommand& c, int64_t& low, int64_t& high) {
  // With two arguments (name, max) the range is 0..|max|-1; with three (name, a, b) it is a..b-1,
  // so "x, 2, 5" yields 2, 3 or 4.
  low = c.Count() == 3 ? ToInt(c.Arg(1)) : 0;
  high = c.Count() == 3 ? ToInt(c.Arg(2)) : std::llabs(ToInt(c.Arg(1)));
  // Equal bounds would make the span used as the modulus at the draw zero.
  if (low == high) {
    LogLinePair(u"ProcessPendingCommands- RandomizeDynValueByID value cannot be zero:", c.Arg(0));
    return false;
  }
  // For example "x, 5, 2" becomes 2..5 after the swap, giving the same results as "x, 2, 5".
  if (low > high) {
    LogLinePair(u"ProcessPendingCommands- RandomizeDynValueByID minimum above maximum, swapped",
                c.Arg(0));
    std::swap(low, high);
  }
  return true;
}

// The field starting at `position`, up to the delimiter or the end; the
// position moves past the delimiter.
std::u16string_view SharedNextField(std::u16string_view text, size_t& position,
                                    char16_t delimiter) {
  // Clamping the start means a position at or past the end gives an empty field.
  const size_t start = std::min(position, text.size());
  size_t end = text.find(delimiter, start);
  if (end == std::u16string_view::npos) end = text.size();
  // Tracing "10,20,30" from 0 with ',': the comma at 2 gives "10" and position 3, the next gives
  // "20" and position 6; the last field leaves the position at the end.
  position = end < text.size() ? end + 1 : end;
  return text.substr(start, end - start);
}

}  // namespace

void SharedDynSetText(const ValueCommand& c, std::u16string_view count_message) {
  if (!c.Require(2, count_message)) return;
  size_t length = 0;
  // The lengths are summed first so TextFits can refuse before any text is built, and the reserve
  // then sizes the result once.
  for (int i = 1; i < c.Count(); ++i) length += c.Arg(i).size();
  if (!TextFits(u"DYNSetText", length)) return;
  std::u16string text;
  text.reserve(length);
  for (int i = 1; i < c.Count(); ++i) text += c.Arg(i);
  // SetValue converts the joined text to the target's own type, or sets it through a sub-function
  // after a dot.
  if (!c.values.SetValue(c.Arg(0), text)) {
    LogLinePair(u"ProcessPendingCommands-CMD_DYNSetText setvalue cannot find id:", c.Arg(0));
  }
}

void SharedRandomizeDynValue(const ValueCommand& c) {
  if (c.Count() != 2 && c.Count() != 3) {
    LogLineNumber(u"ProcessPendingCommands- RandomizeDynValueByID incorrect parameter count:",
                  c.Count());
    return;
  }
  DynValueSystem& values = c.values;
  values.Random().Seed(values.ValueClock().NowMs());
  int64_t low = 0, high = 0;
  if (!SharedRandomBounds(c, low, high)) return;
  // The draw is low plus a value below the span; for 2..5 that is 2 + Next() % 3.
  const int64_t result = low + values.Random().Next() % (high - low);
  // SetFromNumber stores by the target's type: an INT is truncated, a STRING gets the "%f" text.
  if (!values.SetFromNumber(c.Arg(0), static_cast<double>(result))) {
    LogLinePair(u"ProcessPendingCommands- RandomizeDynValueByID setvalue cannot find id:",
                c.Arg(0));
  }
}

void SharedParseToDyn(const ValueCommand& c, std::u16string_view count_message) {
  if (!c.Require(3, count_message)) return;
  // Only the first character of the delimiter argument is used, so an empty one has nothing to
  // split on.
  if (c.Arg(2).empty()) {
    LogLine(u"ProcessPendingCommands- ElementsToDyn invalid delimiter");
    return;
  }
  DynValueSystem& values = c.values;
  std::u16string position_text;
  // The start position is read from the value named by the second argument, not taken as a
  // literal, and is written back to that value at the end.
  if (values.GetValue(c.Arg(1), position_text) != DynRead::kDone) {
    LogLinePair(u"ElementsToDyn m_dynValueSystem.GetValue cannot find id:", c.Arg(1));
    return;
  }
  const std::u16string_view text = c.Arg(0);
  const int32_t start = ToInt(position_text);
  // A start equal to the text length is allowed and gives every target an empty field.
  if (start < 0 || static_cast<size_t>(start) > text.size()) {
    LogLineNumber(u"ProcessPendingCommands- ParseToDyn start position out of range:", start);
    return;
  }
  size_t position = static_cast<size_t>(start);
  // Targets from the fourth argument on each take the next field; the first target that cannot be
  // set stops the loop and leaves later targets unchanged.
  for (int i = 3; i < c.Count(); ++i) {
    if (!values.SetValue(c.Arg(i), SharedNextField(text, position, c.Arg(2)[0]))) {
      LogLinePair(u"ProcessPendingCommands- ElementsToDyn setvalue cannot find id:", c.Arg(i));
      break;
    }
  }
  // The position is stored even after a break, so a later ParseToDyn on the same text carries on
  // after the last field taken; "10,20,30" with two targets leaves 6.
  values.SetFromInt(c.Arg(1), static_cast<int32_t>(position));
}

}  // namespace zy
