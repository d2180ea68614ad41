// The sub-function name map and the parsing of a sub-function call with its
// arguments; helpers shared by the per-type readers.
#include "script/dyn/dyn_sub_call.hpp"

#include <cmath>
#include <unordered_map>

#include "base/float_text.hpp"
#include "platform/log.hpp"
#include "script/interpreter/script_limits.hpp"

namespace zy {
namespace {

const std::unordered_map<std::u16string_view, SubId>& SubFunctionNames() {
  // Built once on first use; the keys view string literals, which live as long as the program.
  // Several spellings share one id, and "GetHead" reads as Reset. Lookup is exact, so "LENGTH" is
  // unknown.
  static const std::unordered_map<std::u16string_view, SubId> names = {
      {u"length", SubId::kLength},
      {u"Length", SubId::kLength},
      {u"sanitize", SubId::kSanitize},
      {u"Sanitize", SubId::kSanitize},
      {u"SanitizeEncode", SubId::kSanitizeEncode},
      {u"UnSanitizeEncode", SubId::kUnSanitizeEncode},
      {u"x", SubId::kX},
      {u"y", SubId::kY},
      {u"z", SubId::kZ},
      {u"neg", SubId::kNeg},
      {u"Neg", SubId::kNeg},
      {u"MatrixString", SubId::kMatrixString},
      {u"RemoveExt", SubId::kRemoveExt},
      {u"GetCurrentTime", SubId::kGetCurrentTime},
      {u"TimePassed", SubId::kTimePassed},
      {u"MinutesPassed", SubId::kMinutesPassed},
      {u"Randomize", SubId::kRandomize},
      {u"RandomParse", SubId::kRandomParse},
      {u"GetParseCount", SubId::kGetParseCount},
      {u"AddTail", SubId::kAddTail},
      {u"AddHead", SubId::kAddHead},
      {u"InsertBefore", SubId::kInsertBefore},
      {u"Pos", SubId::kPos},
      {u"GetAt", SubId::kGetAt},
      {u"Array", SubId::kArray},
      {u"GetNext", SubId::kGetNext},
      {u"Reset", SubId::kReset},
      {u"GetHead", SubId::kReset},
      {u"Exists", SubId::kExists},
      {u"Rnd", SubId::kRnd},
      {u"Abs", SubId::kAbs},
      {u"Pow", SubId::kPow},
      {u"SetProperty", SubId::kSetProperty},
      {u"GetProperty", SubId::kGetProperty},
      {u"AddProperty", SubId::kAddProperty},
      {u"SortByProperty", SubId::kSortByProperty},
      {u"SaveToFile", SubId::kSaveToFile},
      {u"LoadFromFile", SubId::kLoadFromFile},
      {u"GetCountByProp", SubId::kGetCountByProp},
      {u"GetPositionInList", SubId::kGetPositionInList},
      {u"GetTail", SubId::kGetTail},
      {u"GetPrev", SubId::kGetPrev},
      {u"SetPropertyEnc", SubId::kSetPropertyEnc},
      {u"GetPropertyDec", SubId::kGetPropertyDec},
      {u"AddPropertyEnc", SubId::kAddPropertyEnc},
      {u"FmtShortTime", SubId::kFmtShortTime},
      {u"FmtShortTimeSecs", SubId::kFmtShortTimeSecs},
      {u"Replace", SubId::kReplace},
      {u"Exp", SubId::kExp},
      {u"Max", SubId::kMax},
      {u"Min", SubId::kMin},
      {u"Sin", SubId::kSin},
      {u"SubString", SubId::kSubString},
      {u"RemoveAt", SubId::kRemoveAt},
      {u"Clamp", SubId::kClamp},
  };
  return names;
}

// Round and square brackets are interchangeable everywhere in call parsing, so "(" may be closed
// by "]".
bool IsOpen(char16_t c) { return c == u'(' || c == u'['; }
bool IsClose(char16_t c) { return c == u')' || c == u']'; }

// The text between the opening bracket at `open` and its matching close
// (the rest of the text when it is never closed).
std::u16string_view BracketBody(std::u16string_view text, size_t open) {
  // The bracket at open raises depth to 1 first. Example: "Pow(2,(3))" with open 3 returns
  // "2,(3)", stopping at the close that brings depth back to 0.
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (IsOpen(text[i])) ++depth;
    if (IsClose(text[i]) && --depth == 0) return text.substr(open + 1, i - open - 1);
  }
  // An unclosed call such as "Rnd(5" yields "5".
  return text.substr(open + 1);
}

// Splits at "," outside nested brackets; an empty body has no arguments.
std::vector<std::u16string_view> SplitArguments(std::u16string_view body) {
  std::vector<std::u16string_view> parts;
  if (body.empty()) return parts;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    if (IsOpen(body[i])) ++depth;
    // Extra closes never drive depth below 0, so a stray ")" does not stop later commas from
    // splitting.
    if (IsClose(body[i]) && depth > 0) --depth;
    if (body[i] == u',' && depth == 0) {
      parts.push_back(body.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last part is always added, so "a," gives "a" and an empty argument, and "Max(1,(2,3))"
  // gives "1" and "(2,3)".
  parts.push_back(body.substr(start));
  return parts;
}

}  // namespace

SubId LookupSubFunction(std::u16string_view name) {
  const auto& names = SubFunctionNames();
  auto it = names.find(name);
  // kUnknown still yields a call; what to do with it is left to the reader or setter it is
  // dispatched to.
  return it == names.end() ? SubId::kUnknown : it->second;
}

const std::u16string& SubCall::Arg(int i) const {
  // Out-of-range indexes, negative ones included, get a reference to this one static empty text,
  // which stays valid for the program's lifetime.
  static const std::u16string empty;
  return (i >= 0 && i < Count()) ? args[static_cast<size_t>(i)] : empty;
}

bool SubCall::Require(int required) const {
  // The log names the sub-function and repeats the full call text.
  if (Count() >= required) return true;
  LogLinePair(u"SubFunctionProcess " + std::u16string(name) + u" is missing a parameter", text);
  return false;
}

std::optional<SubCall> ParseSubCall(DynValueSystem& system, std::u16string_view text) {
  SubCall call;
  // text and name are views into the caller's text, which must outlive the SubCall.
  call.text = text;
  size_t open = 0;
  while (open < text.size() && !IsOpen(text[open])) ++open;
  // Everything before the first bracket is the name; text after the matching close is ignored.
  call.name = text.substr(0, open);
  call.id = LookupSubFunction(call.name);
  // No bracket at all means a bare name such as "GetNext" with no arguments.
  if (open == text.size()) return call;
  const auto parts = SplitArguments(BracketBody(text, open));
  // Checked before any nested "&" argument is read, so an over-long call reads nothing.
  if (parts.size() > static_cast<size_t>(kMaxArguments)) {
    LogLineNumber(u"Max parameter Limit reached", static_cast<long long>(parts.size()));
    return std::nullopt;
  }
  call.args.reserve(parts.size());
  for (std::u16string_view part : parts) {
    // An empty argument, as in "Max(,2)", stays an empty text.
    if (part.empty() || part[0] != u'&') {
      call.args.emplace_back(part);
      continue;
    }
    std::u16string nested;
    // The name after "&" is read as a whole dynamic value, sub-functions included, and its text
    // takes the argument's place.
    if (system.GetValue(part.substr(1), nested) != DynRead::kDone) {
      // A refused nesting unwinds with the one line it logged.
      if (!system.NestingRefused()) LogLinePair(u"Sub dyn param cannot be found:", part);
      return std::nullopt;
    }
    call.args.push_back(std::move(nested));
  }
  return call;
}

DynRead UnknownForType(const SubContext& c, std::u16string_view type_name) {
  LogLinePair(std::u16string(type_name) + u" Unknown or incompatible type sub-function ",
              c.call.text);
  return DynRead::kFailed;
}

DynRead FloatResult(const SubContext& c, double result, std::u16string& out) {
  // NaN and infinities have no float text to give, so the read fails instead.
  if (!std::isfinite(result)) {
    LogLinePair(u"SubFunctionProcess result is not a finite number", c.call.text);
    return DynRead::kFailed;
  }
  out = FloatToText(result);
  return DynRead::kDone;
}

uint32_t RandomBelow(DynValueSystem& system, uint32_t n) {
  // Guards the modulo below against division by zero. For example, n 3 with a random 10 gives 1.
  if (n == 0) return 0;
  return static_cast<uint32_t>(system.Random().Next()) % n;
}

}  // namespace zy
