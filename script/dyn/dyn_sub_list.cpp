// Sub-functions of TEXTLIST values that walk and change the elements: the
// cursor moves (GetNext, GetPrev, Reset, GetTail, Pos, Array, Randomize),
// searches, removal, and adding elements by setting through AddTail,
// AddHead, InsertBefore, Pos and Array.
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "script/dyn/dyn_list.hpp"
#include "script/dyn/dyn_sub_call.hpp"
#include "script/interpreter/script_limits.hpp"

namespace zy {
namespace {

std::u16string TextOf(const CZyDynListEle* element) {
  // A missing element reads as the marker text, not as a failed read.
  return element ? element->text : std::u16string(kMissingElement);
}

// The element at a script-given index, or nullptr when there is none.
CZyDynListEle* ElementAt(CZyDynList& list, int32_t index) {
  // Negative indexes are rejected before the cast, which would otherwise turn -1 into a huge
  // size_t.
  return index < 0 ? nullptr : list.At(static_cast<size_t>(index));
}

std::u16string RandomElement(const SubContext& c, CZyDynList& list) {
  if (list.Count() == 0) return std::u16string(kMissingElement);
  // The cursor lands on the chosen element, so a following GetAt reads the same text, and GetNext
  // returns it and then moves past it.
  list.SetCursor(RandomBelow(c.system, static_cast<uint32_t>(list.Count())));
  return TextOf(list.Current());
}

std::u16string Position(CZyDynList& list, std::u16string_view text) {
  const auto index = list.Find(text);
  // When the text is not found, the cursor stays where it was.
  if (!index) return u"-1";
  list.SetCursor(static_cast<std::ptrdiff_t>(*index));
  return FormatUnsigned(*index);
}

DynRead ArrayElement(const SubContext& c, CZyDynList& list, std::u16string& out) {
  if (c.call.Count() < 1) {
    LogLine(u"SubFunctionProcess Array must have a parameter like .array[4]");
    return DynRead::kFailed;
  }
  const int32_t index = c.call.Int(0);
  CZyDynListEle* element = ElementAt(list, index);
  // An out-of-range index reads as the marker with kDone and leaves the cursor unchanged; only a
  // missing argument fails.
  if (element) list.SetCursor(index);
  out = TextOf(element);
  return DynRead::kDone;
}

std::u16string Next(CZyDynList& list) {
  // Returns the element, then moves past it. With [a,b] and no cursor this gives a, b, then the
  // marker, with the cursor resting at 2 from then on.
  const CZyDynListEle* element = list.Current();
  if (element) list.StepForward();
  return TextOf(element);
}

std::u16string Previous(CZyDynList& list) {
  // A cursor never set starts at the last element. With [a,b] this gives b, a, then the marker at
  // -1; on an empty list the cursor becomes -1.
  if (!list.CursorSet()) list.SetCursor(static_cast<std::ptrdiff_t>(list.Count()) - 1);
  const CZyDynListEle* element = list.Current();
  if (element) list.StepBack();
  return TextOf(element);
}

std::u16string MoveTo(CZyDynList& list, std::ptrdiff_t index) {
  // Unlike Next and Previous, this sets the cursor even when no element is there; GetTail on an
  // empty list, for example, sets -1.
  list.SetCursor(index);
  return TextOf(list.Current());
}

std::u16string RemoveFirst(CZyDynList& list, std::u16string_view text) {
  const auto index = list.Find(text);
  // Only the first element with exactly this text is removed; "1" or "0" reports whether one was.
  if (!index) return u"0";
  list.Remove(*index);
  return u"1";
}

bool OutOfRange(const SubContext& c, int32_t index) {
  LogLineNumber(u"SubFunctionProcessSet DYN_TEXTLIST " + std::u16string(c.call.name) +
                    u" element out of range:",
                index);
  // Returns false so setters can return its result directly.
  return false;
}

bool InsertBefore(const SubContext& c, CZyDynList& list, std::u16string_view text) {
  if (!c.call.Require(1)) return false;
  const int32_t index = c.call.Int(0);
  // An index equal to Count() is accepted and appends.
  if (index < 0 || static_cast<size_t>(index) > list.Count()) return OutOfRange(c, index);
  list.Insert(static_cast<size_t>(index), text);
  return true;
}

bool SetCurrentByNumber(const SubContext& c, CZyDynList& list, std::u16string_view text) {
  // The text being set is the index. For example, setting Pos to "2" moves the cursor to the third
  // element, which must exist.
  const int32_t index = ToInt(text);
  if (!ElementAt(list, index)) return OutOfRange(c, index);
  list.SetCursor(index);
  return true;
}

bool SetElementText(const SubContext& c, CZyDynList& list, std::u16string_view text) {
  if (!c.call.Require(1)) return false;
  CZyDynListEle* element = ElementAt(list, c.call.Int(0));
  if (!element) return OutOfRange(c, c.call.Int(0));
  // Only the text changes; the element's properties and the cursor stay.
  element->text.assign(text);
  return true;
}

}  // namespace

DynRead ReadListSub(const SubContext& c, std::u16string& out) {
  CZyDynList& list = *c.value.list;
  switch (c.call.id) {
    case SubId::kLength: out = FormatUnsigned(list.Count()); break;
    case SubId::kRandomize: out = RandomElement(c, list); break;
    case SubId::kAddTail:
    case SubId::kAddHead:
    // Reading an adding sub-function changes nothing and gives empty text; elements are added only
    // by setting.
    case SubId::kInsertBefore: out.clear(); break;
    case SubId::kPos: out = Position(list, c.call.Arg(0)); break;
    // Reads without moving; a cursor never set is placed on the first element.
    case SubId::kGetAt: out = TextOf(list.Current()); break;
    case SubId::kArray: return ArrayElement(c, list, out);
    case SubId::kGetNext: out = Next(list); break;
    case SubId::kGetPrev: out = Previous(list); break;
    case SubId::kReset: out = MoveTo(list, 0); break;
    case SubId::kGetTail: out = MoveTo(list, static_cast<std::ptrdiff_t>(list.Count()) - 1); break;
    case SubId::kExists: out = list.Find(c.call.Arg(0)) ? u"1" : u"0"; break;
    case SubId::kRemoveAt: out = RemoveFirst(list, c.call.Arg(0)); break;
    default:
      // The property and file readers each return nullopt for ids that are not theirs, so an id
      // neither claims reaches the unknown line.
      if (auto result = ReadListPropertySub(c, out)) return *result;
      if (auto result = ReadListFileSub(c, out)) return *result;
      LogLinePair(u"SubFunctionProcess DYN_TEXTLIST Unknown sub-function ", c.call.text);
      return DynRead::kFailed;
  }
  return DynRead::kDone;
}

// Texts that go into a list: no longer than a text may be, and no more
// elements than a list may hold.
bool ListTakes(const SubContext& c, const CZyDynList& list, std::u16string_view text) {
  const std::u16string what = u"SubFunctionProcessSet DYN_TEXTLIST " + std::u16string(c.call.name);
  // The length check applies to every set, including Pos and Array.
  if (!TextFits(what, text.size())) return false;
  const bool adds = c.call.id == SubId::kAddTail || c.call.id == SubId::kAddHead ||
                    c.call.id == SubId::kInsertBefore;
  // Only adding grows the list; with a limit of N, the N-th element is still added and the next
  // one refused.
  if (!adds || list.Count() < kMaxListElements) return true;
  LogLineNumber(what + u" refused, the list is full:", static_cast<long long>(list.Count()));
  return false;
}

bool SetListSub(const SubContext& c, std::u16string_view text) {
  CZyDynList& list = *c.value.list;
  if (!ListTakes(c, list, text)) return false;
  switch (c.call.id) {
    case SubId::kAddTail:
      list.Insert(list.Count(), text);
      // Moves the cursor to the new element; Insert alone would leave it on its old element.
      list.SetCursor(static_cast<std::ptrdiff_t>(list.Count()) - 1);
      return true;
    case SubId::kAddHead:
      list.Insert(0, text);
      // Insert shifts a set cursor past the new head, so it is put back on the new element here.
      list.SetCursor(0);
      return true;
    case SubId::kInsertBefore: return InsertBefore(c, list, text);
    case SubId::kPos: return SetCurrentByNumber(c, list, text);
    case SubId::kArray: return SetElementText(c, list, text);
    default:
      LogLinePair(u"SubFunctionProcessSet DYN_TEXTLIST Unknown sub-function ", c.call.text);
      return false;
  }
}

}  // namespace zy
