// Statement reading: separators aside, the statement at a position of command
// text is read into a ReadStatement: its name up to "(" or ";", and the
// argument list with its quote, apostrophe and nesting rules (or the tokens
// of an arithmetic statement, or a control statement's condition). Reading
// evaluates nothing and logs nothing; what it found is logged and evaluated
// when the statement runs.
#pragma once

#include <string_view>

#include "script/interpreter/read_statement.hpp"

namespace zy {

struct ReadRules {
  bool useApostrophe = false;
  const NameIdMap& controlMap;
  const NameIdMap& operatorMap;
  const NameIdMap& commandMap;
};

// True when a condition or arithmetic token is replaced by a value when it
// runs: "&name" and "*name" (but not "&&", nor one character alone).
bool TokenEvaluates(std::u16string_view token);

// `cursor` stands on the statement's first character (not a separator).
void ReadStatementAt(std::u16string_view text, size_t cursor, const ReadRules& rules,
                     ReadStatement& out);

// The tokens of the condition whose "(" lies just before `cursor`.
ConditionRead ReadCondition(std::u16string_view text, size_t cursor, const NameIdMap& controlMap);

}  // namespace zy
