// What reading one statement of command text found, before any value in it
// is evaluated: the statement's kind, its name, its arguments (or the tokens
// of an arithmetic statement) as written, and where reading left the cursor.
// Reading depends only on the text, the position and the apostrophe rule,
// so a statement read once can be run again from here without the
// characters being read again; evaluation ("&", "*") happens at each run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/known_number.hpp"
#include "script/dyn/dyn_value_system.hpp"

namespace zy {

class NameIdMap;

enum class StatementKind : uint8_t {
  kNothing,     // a comment, an empty or unterminated name: nothing to run
  kCommand,     // name(arguments)
  kArithmetic,  // "&target op operand ... ;"
  kControl,     // if, while, switch, break, return, and the reserved words
};

// How an argument list (or an arithmetic statement) ended.
enum class ListEnd : uint8_t {
  kClosed,     // ")" (or ";")
  kUnclosed,   // the text ended first: the statement does not run
  kOverLimit,  // the argument limit was met: logged at run time, then refused
};

struct ReadToken {
  std::u16string text;   // quotes taken out, an opening apostrophe kept as '"'
  bool literal = false;  // quoted: never evaluated
  bool constant = true;  // evaluation leaves it as it is
  // Constant operator tokens (arithmetic) and condition tokens: their id in
  // the operator or control map; constant condition tokens: their number.
  int id = 0;
  double number = 0.0;
  // "&" tokens: the value last found by the name.
  mutable DynValueHint hint;
  // Constant tokens of kept statements: their numbers, converted on first use.
  mutable KnownNumber numbers;

  const KnownNumber& ConstantNumbers() const {
    if (numbers.known == 0) numbers = KnownNumber::OfText(text);
    return numbers;
  }
};

// The tokens between a condition's parentheses, and the position after ")".
struct ConditionRead {
  std::vector<ReadToken> tokens;
  size_t end = 0;
};

// Positions the control statements scan for, found on first use.
inline constexpr size_t kNotScanned = static_cast<size_t>(-2);

struct ReadStatement {
  StatementKind kind = StatementKind::kNothing;
  ListEnd listEnd = ListEnd::kClosed;
  bool useApostrophe = false;  // the apostrophe rule it was read under
  bool named = false;          // a name was taken (up to "(" or ";")
  char16_t terminator = 0;     // what ended the name
  int keyword = 0;             // control statements: the keyword
  int commandId = 0;           // commands: the id in `commandMap`
  const NameIdMap* commandMap = nullptr;
  size_t end = 0;  // the cursor after reading (control statements: after the name)
  std::u16string name;
  std::vector<ReadToken> tokens;

  // if, while and switch.
  std::optional<ConditionRead> condition;
  // if: where a passed condition goes on; while: where its body starts.
  size_t passTo = kNotScanned;
  // if: past the skipped statement or block; while: past its block when it
  // is left; break: past its block; the reserved words: past ")".
  size_t skipTo = kNotScanned;

  // Memory the statement holds, for the cache's bound.
  size_t Bytes() const;
};

}  // namespace zy
