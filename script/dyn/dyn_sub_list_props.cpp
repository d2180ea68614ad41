// Sub-functions of TEXTLIST values that work on element properties: setting,
// adding and reading a property of the current element (plain or escape
// encoded), sorting by a property, and counting by properties or values.
#include <algorithm>
#include <optional>

#include "base/escape.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "script/dyn/dyn_list.hpp"
#include "script/dyn/dyn_sub_call.hpp"
#include "script/interpreter/script_limits.hpp"

namespace zy {
namespace {

// The current element, or nullptr after logging that there is none.
CZyDynListEle* CurrentOrLog(CZyDynList& list, std::u16string_view operation) {
  CZyDynListEle* element = list.Current();
  if (!element) {
    LogLine(u"SubFunctionProcess DYN_TEXTLIST " + std::u16string(operation) +
            u" failed because current element is not set");
  }
  return element;
}

// The value a property is given; nullopt (logged) past a text's length.
std::optional<std::u16string> PropertyValue(const SubContext& c, bool encode) {
  std::u16string value = encode ? EscapeEncode(c.call.Arg(1)) : c.call.Arg(1);
  const std::u16string what = u"SubFunctionProcess DYN_TEXTLIST " + std::u16string(c.call.name);
  if (!TextFits(what, value.size())) return std::nullopt;
  return value;
}

std::u16string SetProperty(const SubContext& c, CZyDynList& list, bool encode) {
  CZyDynListEle* element = CurrentOrLog(list, u"SetProperty");
  if (!element) return std::u16string(kMissingElement);
  ZyProperty* property = element->FindProperty(c.call.Arg(0));
  if (!property) return u"FAIL";
  auto value = PropertyValue(c, encode);
  if (!value) return u"FAIL";
  property->value = std::move(*value);
  return u"OK";
}

std::u16string AddProperty(const SubContext& c, CZyDynList& list, bool encode) {
  CZyDynListEle* element = CurrentOrLog(list, u"AddProperty");
  if (!element) return std::u16string(kMissingElement);
  auto value = PropertyValue(c, encode);
  if (!value) return u"FAIL";
  element->AddProperty(c.call.Arg(0), *value);
  return u"OK";
}

std::u16string GetProperty(const SubContext& c, CZyDynList& list, bool decode) {
  const CZyDynListEle* element = CurrentOrLog(list, u"GetProperty");
  if (!element) return std::u16string(kMissingElement);
  const ZyProperty* property = element->FindProperty(c.call.Arg(0));
  if (!property) {
    LogLineNumber(u"SubFunctionProcess DYN_TEXTLIST GetProperty failed error code:",
                  element->hasProperties ? 0 : 3);
    return std::u16string(kMissingElement);
  }
  return decode ? EscapeDecode(property->value) : property->value;
}

// Stable sort by the integer value of a property; refused (list unchanged)
// when any element lacks it.
std::u16string SortByProperty(const SubContext& c, CZyDynList& list) {
  const std::u16string& name = c.call.Arg(0);
  auto& elements = list.Elements();
  const bool all_have_it =
      std::all_of(elements.begin(), elements.end(),
                  [&](const CZyDynListEle& e) { return e.FindProperty(name); });
  if (!all_have_it) return u"FAIL";
  const bool ascending = c.call.Flag(1);
  std::stable_sort(elements.begin(), elements.end(),
                   [&](const CZyDynListEle& a, const CZyDynListEle& b) {
                     const int32_t va = ToInt(a.FindProperty(name)->value);
                     const int32_t vb = ToInt(b.FindProperty(name)->value);
                     return ascending ? va < vb : va > vb;
                   });
  list.SetCursor(0);
  return u"OK";
}

std::u16string CountByProperty(const SubContext& c, const CZyDynList& list) {
  const auto& elements = list.Elements();
  const auto count = std::count_if(elements.begin(), elements.end(), [&](const CZyDynListEle& e) {
    const ZyProperty* property = e.FindProperty(c.call.Arg(0));
    return property && property->value == c.call.Arg(1);
  });
  return FormatUnsigned(static_cast<unsigned long long>(count));
}

// Where `value` would be inserted into a list sorted by the elements' texts
// (or by a property): the number of elements before the first one that is
// greater (ascending) or less (descending) than it.
std::u16string PositionInList(const SubContext& c, const CZyDynList& list) {
  const int count = c.call.Count();
  if (count != 2 && count != 3) {
    LogLineNumber(u"SubFunctionProcess DYN_TEXTLIST DF_GetPositionInList inproper param count ",
                  count);
    return u"0";
  }
  const bool ascending = c.call.Flag(0);
  const int32_t value = c.call.Int(1);
  size_t position = 0;
  for (const CZyDynListEle& element : list.Elements()) {
    const std::u16string* number = &element.text;
    if (count == 3) {
      const ZyProperty* property = element.FindProperty(c.call.Arg(2));
      if (!property) {
        ++position;
        continue;
      }
      number = &property->value;
    }
    const int32_t n = ToInt(*number);
    if (ascending ? n > value : n < value) break;
    ++position;
  }
  return FormatUnsigned(position);
}

}  // namespace

std::optional<DynRead> ReadListPropertySub(const SubContext& c, std::u16string& out) {
  CZyDynList& list = *c.value.list;
  switch (c.call.id) {
    case SubId::kSetProperty: out = SetProperty(c, list, false); break;
    case SubId::kSetPropertyEnc: out = SetProperty(c, list, true); break;
    case SubId::kAddProperty: out = AddProperty(c, list, false); break;
    case SubId::kAddPropertyEnc: out = AddProperty(c, list, true); break;
    case SubId::kGetProperty: out = GetProperty(c, list, false); break;
    case SubId::kGetPropertyDec: out = GetProperty(c, list, true); break;
    case SubId::kSortByProperty: out = SortByProperty(c, list); break;
    case SubId::kGetCountByProp: out = CountByProperty(c, list); break;
    case SubId::kGetPositionInList: out = PositionInList(c, list); break;
    default: return std::nullopt;
  }
  return DynRead::kDone;
}

}  // namespace zy
