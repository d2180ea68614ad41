// Conditions of `if` and `while` (and the value of `switch`): tokens read
// from the parentheses, "&" and "*" tokens evaluated, then triples compared
// strictly left to right with "&&" and "||" ending the evaluation early.
#include <optional>

#include "base/conversions.hpp"
#include "platform/log.hpp"
#include "script/interpreter/interpreter.hpp"
#include "script/interpreter/keyword_maps.hpp"

namespace zy {
namespace {

// One side of a comparison: its evaluated text, the read token it came
// from, which already holds the number of a token that was not evaluated,
// and the numbers an evaluated token's value gave.
struct Side {
  std::u16string_view text;
  const ReadToken& read;
  const KnownNumber& evaluated;
  double Number() const {
    if (read.constant) return read.number;
    return evaluated.Has(KnownNumber::kFloat) ? evaluated.asFloat : ToFloat(text);
  }
};

// The triple's result, or nothing for an operator that is not a comparison.
std::optional<bool> Compare(int op, const Side& left, const Side& right) {
  switch (op) {
    case kKwEqual: return left.text == right.text;
    case kKwNotEqual: return left.text != right.text;
    case kKwGreater: return left.Number() > right.Number();
    case kKwLess: return left.Number() < right.Number();
    case kKwGreaterEqual: return left.Number() >= right.Number();
    case kKwLessEqual: return left.Number() <= right.Number();
    default: return std::nullopt;
  }
}

}  // namespace

const ZyInterpreter::ConditionTokens* ZyInterpreter::EvaluateConditionTokens(
    const ConditionRead& condition, size_t evaluate) {
  // Each token may stand for a whole value: a condition holds no more of
  // them than an argument list does.
  if (evaluate > 1 && condition.tokens.size() >= static_cast<size_t>(kArgLimit)) {
    LogLineNumber(u"Max parameter Limit reached", static_cast<long long>(condition.tokens.size()));
    return nullptr;
  }
  return &Evaluate(condition.tokens, evaluate, m_conditionTokens);
}

bool ZyInterpreter::EvaluateCondition(const ConditionTokens& tokens,
                                      const ConditionRead& read) const {
  const std::vector<KnownNumber>& numbers = m_conditionTokens.numbers;
  bool result = true;
  size_t i = 0;
  while (tokens.size() - i >= 3) {
    const std::u16string_view left = tokens[i];
    const std::u16string_view op = tokens[i + 1];
    const std::u16string_view right = tokens[i + 2];
    const ReadToken& read_op = read.tokens[i + 1];
    const int op_id = read_op.constant ? read_op.id : m_controlMap.LookupId(op);
    if (const auto triple =
            Compare(op_id, Side{left, read.tokens[i], numbers[i]},
                    Side{right, read.tokens[i + 2], numbers[i + 2]})) {
      result = *triple;
    } else {
      LogLinePair(u"Unknown compare parameter",
                  std::u16string(left).append(op).append(right));
    }
    i += 3;
    if (i >= tokens.size()) break;
    const std::u16string_view connector = tokens[i++];
    if (connector == u"&&" && !result) return false;
    if (connector == u"||" && result) return true;
  }
  return result;
}

}  // namespace zy
