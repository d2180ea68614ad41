// Sub-functions of STRING values: length, cleaning and escaping, numbers held
// as text, file-name extensions, delimited fields, replacing and cutting.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/conversions.hpp"
#include "base/escape.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "script/dyn/dyn_sub_call.hpp"
#include "script/interpreter/script_limits.hpp"

namespace zy {
namespace {

// Each delimiter ends a field, so n delimiters give n + 1 fields and empty fields are kept. For
// example, "a~~b" gives "a", "" and "b", and empty text gives one empty field. The views point
// into `text`.
std::vector<std::u16string_view> SplitFields(std::u16string_view text, char16_t delimiter) {
  std::vector<std::u16string_view> fields;
  size_t start = 0;
  for (size_t at = text.find(delimiter); at != std::u16string_view::npos;
       at = text.find(delimiter, start)) {
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  fields.push_back(text.substr(start));
  return fields;
}

// Takes the negation or the absolute value of numeric text. The stored text is not changed.
// Non-numeric text is logged and fails.
DynRead NumericResult(const SubContext& c, std::u16string_view sub_name, bool negate,
                      std::u16string& out) {
  const std::u16string& text = c.value.text;
  if (!IsNumericText(text)) {
    LogLinePair(u"." + std::u16string(sub_name) + u" cannot change a non-numeric variable:",
                c.value.name);
    return DynRead::kFailed;
  }
  const double number = ToFloat(text);
  return FloatResult(c, negate ? -number : std::fabs(number), out);
}

DynRead TextRandomize(const SubContext& c, std::u16string& out) {
  if (!IsNumericText(c.value.text)) {
    LogLinePair(u".Randomize cannot change a non-numeric variable:", c.value.name);
    return DynRead::kFailed;
  }
  // The parsed int is widened before llabs so INT_MIN cannot overflow. For example, "-7" draws
  // below 7.
  const long long n = std::llabs(static_cast<long long>(ToInt(c.value.text)));
  out = FormatUnsigned(RandomBelow(c.system, static_cast<uint32_t>(n)));
  return DynRead::kDone;
}

// Unlike the FLOAT version, zero digits give empty text rather than a truncated integer. The text
// is also parsed without a numeric check.
DynRead TextRnd(const SubContext& c, std::u16string& out) {
  if (c.call.Count() < 1) {
    LogLine(u"SubFunctionProcess Rnd must have a parameter like .Rnd(2)");
    return DynRead::kFailed;
  }
  const double number = ToFloat(c.value.text);
  if (!std::isfinite(number)) return FloatResult(c, number, out);
  const int32_t digits = c.call.Int(0);
  out = (digits >= 1 && digits <= 6) ? FormatFixed(number, digits) : std::u16string();
  return DynRead::kDone;
}

// Cuts at the last dot, so "a.b.txt" gives "a.b". Text without a dot gives empty text, not the
// input.
std::u16string RemoveExtension(std::u16string_view text) {
  const size_t dot = text.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(0, dot));
}

DynRead RandomField(const SubContext& c, std::u16string& out) {
  if (c.call.Arg(0).empty()) {
    LogLine(u"RandomParse is expecting a parameter like RandomParse(~)");
    return DynRead::kFailed;
  }
  // Only the first character of the argument is the delimiter. SplitFields always yields at least
  // one field.
  const auto fields = SplitFields(c.value.text, c.call.Arg(0)[0]);
  out.assign(fields[RandomBelow(c.system, static_cast<uint32_t>(fields.size()))]);
  return DynRead::kDone;
}

DynRead FieldCount(const SubContext& c, std::u16string& out) {
  if (c.call.Arg(0).empty()) {
    LogLinePair(u"SubFunctionProcess GetParseCount is missing a parameter", c.call.text);
    return DynRead::kFailed;
  }
  const std::u16string& text = c.value.text;
  // Counts delimiters plus one, so "a~b~c" gives 3. Empty text gives 0, whereas SplitFields would
  // still yield one empty field.
  out =
      FormatUnsigned(text.empty() ? 0 : std::count(text.begin(), text.end(), c.call.Arg(0)[0]) + 1);
  return DynRead::kDone;
}

// Every occurrence of the first argument replaced by the second. An empty
// search text would match everywhere: refused, the text stays as it is.
DynRead ReplaceAll(const SubContext& c, std::u16string& out) {
  // Exactly two arguments are required. More or fewer are logged and fail.
  if (c.call.Count() != 2) {
    LogLinePair(u"SubFunctionProcess Replace must have two parameters like Replace(a,b)",
                c.call.text);
    return DynRead::kFailed;
  }
  const std::u16string& find = c.call.Arg(0);
  const std::u16string& with = c.call.Arg(1);
  const std::u16string& text = c.value.text;
  if (find.empty()) {
    LogLinePair(u"SubFunctionProcess Replace cannot search for an empty text", c.value.name);
    out = text;
    return DynRead::kDone;
  }
  // Built in one pass, and refused as soon as it outgrows a text.
  std::u16string built;
  size_t from = 0;
  // The search resumes past each replaced match, so inserted text is never searched again. For
  // example, replacing "a" with "aa" in "aa" gives "aaaa" and stops.
  for (size_t at = text.find(find); at != std::u16string::npos; at = text.find(find, from)) {
    // The size is checked before each append, so the build stops before exceeding the limit. On
    // failure `out` is left untouched.
    if (!TextFits(u"SubFunctionProcess Replace", built.size() + (at - from) + with.size())) {
      return DynRead::kFailed;
    }
    built.append(text, from, at - from).append(with);
    from = at + find.size();
  }
  // The unmatched tail after the last match is checked the same way.
  if (!TextFits(u"SubFunctionProcess Replace", built.size() + (text.size() - from))) {
    return DynRead::kFailed;
  }
  built.append(text, from);
  out = std::move(built);
  return DynRead::kDone;
}

// Encodes the value in place; refused (value unchanged) past a text's length.
DynRead EncodeInPlace(const SubContext& c, std::u16string& out) {
  std::u16string encoded = EscapeEncode(c.value.text);
  if (!TextFits(u"SubFunctionProcess SanitizeEncode", encoded.size())) return DynRead::kFailed;
  // The fit check comes before assignment, so on refusal the stored text keeps its old content.
  out = c.value.text = std::move(encoded);
  return DynRead::kDone;
}

// Characters first..last inclusive; empty when either lies outside the text.
DynRead SubText(const SubContext& c, std::u16string& out) {
  if (!c.call.Require(2)) return DynRead::kFailed;
  const uint32_t first = c.call.Unsigned(0);
  const uint32_t last = c.call.Unsigned(1);
  const std::u16string& text = c.value.text;
  out.clear();
  // Both bounds are inclusive and must lie inside the text. For example, "hello" with (1, 3) gives
  // "ell", while (2, 5) or (3, 1) gives empty text.
  if (first <= last && last < text.size()) out = text.substr(first, last - first + 1);
  return DynRead::kDone;
}

}  // namespace

DynRead ReadStringSub(const SubContext& c, std::u16string& out) {
  std::u16string& text = c.value.text;
  switch (c.call.id) {
    case SubId::kLength: out = FormatUnsigned(text.size()); return DynRead::kDone;
    case SubId::kSanitize:
      out = text;
      // Every apostrophe is removed from the result only; the stored text keeps them.
      std::erase(out, u'\'');
      return DynRead::kDone;
    case SubId::kSanitizeEncode: return EncodeInPlace(c, out);
    // Like SanitizeEncode, the decoded text is written back into the value as well as returned.
    case SubId::kUnSanitizeEncode: out = text = EscapeDecode(text); return DynRead::kDone;
    case SubId::kNeg: return NumericResult(c, u"neg", true, out);
    case SubId::kAbs: return NumericResult(c, u"Abs", false, out);
    case SubId::kRandomize: return TextRandomize(c, out);
    case SubId::kRnd: return TextRnd(c, out);
    case SubId::kRemoveExt: out = RemoveExtension(text); return DynRead::kDone;
    case SubId::kRandomParse: return RandomField(c, out);
    case SubId::kGetParseCount: return FieldCount(c, out);
    case SubId::kReplace: return ReplaceAll(c, out);
    case SubId::kSubString: return SubText(c, out);
    case SubId::kGetCurrentTime:
      out = FormatUnsigned(c.system.ValueClock().NowMs());
      return DynRead::kDone;
    default: return UnknownForType(c, u"DYN_STRING");
  }
}

}  // namespace zy
