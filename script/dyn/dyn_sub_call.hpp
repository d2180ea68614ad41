// A sub-function call written after a dynamic value's name ("Rnd(2)",
// "Array[4]", "GetNext"): its number in the sub-function name map, its
// arguments (nested "&" arguments already read), and the per-type readers
// and setters that DynValueSystem dispatches to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/conversions.hpp"
#include "script/dyn/dyn_value_system.hpp"

namespace zy {

// Numbers of the sub-function name map; 0 for a name the map lacks.
enum class SubId : int {
  kUnknown = 0,
  kLength = 1,
  kSanitize = 2,
  kSanitizeEncode = 3,
  kUnSanitizeEncode = 4,
  kX = 5,
  kY = 6,
  kZ = 7,
  kNeg = 8,
  kMatrixString = 9,
  kRemoveExt = 10,
  kGetCurrentTime = 11,
  kTimePassed = 12,
  kMinutesPassed = 13,
  kRandomize = 14,
  kRandomParse = 15,
  kGetParseCount = 16,
  kAddTail = 17,
  kAddHead = 18,
  kInsertBefore = 19,
  kPos = 20,
  kGetAt = 21,
  kArray = 22,
  kGetNext = 23,
  kReset = 24,
  kExists = 25,
  kRnd = 26,
  kAbs = 27,
  kPow = 28,
  kSetProperty = 29,
  kGetProperty = 30,
  kAddProperty = 31,
  kSortByProperty = 32,
  kSaveToFile = 33,
  kLoadFromFile = 34,
  kGetCountByProp = 35,
  kGetPositionInList = 36,
  kGetTail = 37,
  kGetPrev = 38,
  kSetPropertyEnc = 39,
  kGetPropertyDec = 40,
  kAddPropertyEnc = 41,
  kFmtShortTime = 42,
  kFmtShortTimeSecs = 43,
  kReplace = 44,
  kExp = 45,
  kMax = 46,
  kMin = 47,
  kSin = 48,
  kSubString = 49,
  kRemoveAt = 51,
  kClamp = 52,
};

SubId LookupSubFunction(std::u16string_view name);

struct SubCall {
  std::u16string_view text;  // everything after the dot, for messages
  std::u16string_view name;
  SubId id = SubId::kUnknown;
  std::vector<std::u16string> args;

  int Count() const { return static_cast<int>(args.size()); }
  // Arguments beyond the count read as empty text.
  const std::u16string& Arg(int i) const;
  int32_t Int(int i) const { return ToInt(Arg(i)); }
  uint32_t Unsigned(int i) const { return ToUnsigned(Arg(i)); }
  double Float(int i) const { return ToFloat(Arg(i)); }
  bool Flag(int i) const { return ToFlag(Arg(i)); }
  // At least `required` arguments; otherwise logs
  // "SubFunctionProcess <name> is missing a parameter" with the call text.
  bool Require(int required) const;
};

// Splits the text after the dot into name and arguments ("(...)" or
// "[...]", separated by "," outside nested brackets) and reads every
// argument that begins with "&" as a dynamic value. A nested read that fails
// logs "Sub dyn param cannot be found:" with the argument; then nullopt.
std::optional<SubCall> ParseSubCall(DynValueSystem& system, std::u16string_view text);

// What a sub-function works on.
struct SubContext {
  DynValueSystem& system;
  DynValue& value;
  const SubCall& call;
};

// The type's "Unknown or incompatible type sub-function " line; kFailed.
DynRead UnknownForType(const SubContext& c, std::u16string_view type_name);
// Float text of a result; a result that is not a finite number is refused
// with a log line (kFailed).
DynRead FloatResult(const SubContext& c, double result, std::u16string& out);
// random mod n for the Randomize sub-functions; 0 when n is 0.
uint32_t RandomBelow(DynValueSystem& system, uint32_t n);

DynRead ReadIntSub(const SubContext& c, std::u16string& out);
DynRead ReadUIntSub(const SubContext& c, std::u16string& out);
DynRead ReadFloatSub(const SubContext& c, std::u16string& out);
DynRead ReadULongSub(const SubContext& c, std::u16string& out);
DynRead ReadStringSub(const SubContext& c, std::u16string& out);
DynRead ReadVectorSub(const SubContext& c, std::u16string& out);
DynRead ReadMatrixSub(const SubContext& c, std::u16string& out);
DynRead ReadBinarySub(const SubContext& c, std::u16string& out);
DynRead ReadListSub(const SubContext& c, std::u16string& out);
// Parts of the list reader; nullopt when the sub-function is not theirs.
std::optional<DynRead> ReadListPropertySub(const SubContext& c, std::u16string& out);
std::optional<DynRead> ReadListFileSub(const SubContext& c, std::u16string& out);

bool SetVectorSub(const SubContext& c, std::u16string_view text);
bool SetMatrixSub(const SubContext& c, std::u16string_view text);
bool SetListSub(const SubContext& c, std::u16string_view text);

// "m:ss" under an hour, else "h:mm:ss"; minutes and seconds below 10 get a 0.
std::u16string FormatShortTime(uint32_t seconds);

}  // namespace zy
