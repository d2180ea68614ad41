// Conditions of `if` and `while` (and the value of `switch`): tokens read
// from the parentheses, "&" and "*" tokens evaluated, then triples compared
// strictly left to right with "&&" and "||" ending the evaluation early.
#include <optional>

#include "base/conversions.hpp"
#include "platform/log.hpp"
#include "script/interpreter/interpreter.hpp"
#include "script/interpreter/keyword_maps.hpp"
#include "script/interpreter/text_scan.hpp"

namespace zy {
namespace {

// The triple's result, or nothing for an operator that is not a comparison.
std::optional<bool> Compare(int op, const std::u16string& left, const std::u16string& right) {
  switch (op) {
    case kKwEqual: return left == right;
    case kKwNotEqual: return left != right;
    case kKwGreater: return ToFloat(left) > ToFloat(right);
    case kKwLess: return ToFloat(left) < ToFloat(right);
    case kKwGreaterEqual: return ToFloat(left) >= ToFloat(right);
    case kKwLessEqual: return ToFloat(left) <= ToFloat(right);
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<ZyInterpreter::ConditionTokens> ZyInterpreter::ReadConditionTokens(
    std::u16string_view text, size_t& cursor, size_t evaluate) {
  const size_t close = FindClosingParen(text, cursor);
  const size_t end = close == kNotFound ? text.size() : close;
  auto tokens = SplitConditionText(text.substr(cursor, end - cursor));
  cursor = close == kNotFound ? text.size() : close + 1;
  // Each token may stand for a whole value: a condition holds no more of
  // them than an argument list does.
  if (evaluate > 1 && tokens.size() >= static_cast<size_t>(kArgLimit)) {
    LogLineNumber(u"Max parameter Limit reached", static_cast<long long>(tokens.size()));
    return std::nullopt;
  }
  for (size_t i = 0; i < tokens.size() && i < evaluate; ++i) EvaluateToken(tokens[i]);
  return tokens;
}

// Tokens such as "&&" (second character "&") and one-character tokens stay
// as they are; others are evaluated like arguments.
void ZyInterpreter::EvaluateToken(std::u16string& token) {
  if (token.size() < 2 || token[1] == u'&') return;
  if (token[0] == u'&') EvaluateDynamicArgument(token);
  else if (token[0] == u'*') EvaluateMacroArgument(token);
}

bool ZyInterpreter::EvaluateCondition(const ConditionTokens& tokens) const {
  bool result = true;
  size_t i = 0;
  while (tokens.size() - i >= 3) {
    const std::u16string& left = tokens[i];
    const std::u16string& op = tokens[i + 1];
    const std::u16string& right = tokens[i + 2];
    if (const auto triple = Compare(m_controlMap.LookupId(op), left, right)) {
      result = *triple;
    } else {
      LogLinePair(u"Unknown compare parameter", left + op + right);
    }
    i += 3;
    if (i >= tokens.size()) break;
    const std::u16string& connector = tokens[i++];
    if (connector == u"&&" && !result) return false;
    if (connector == u"||" && result) return true;
  }
  return result;
}

}  // namespace zy
