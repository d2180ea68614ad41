// Arithmetic statements: "&target op operand ... ;" on INT, UINT, FLOAT,
// ULONG and STRING values. Operators apply strictly left to right to a
// result that starts at zero (or empty text); "+=", "-=", "++" and "--"
// start from the target's current value instead.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/conversions.hpp"
#include "platform/log.hpp"
#include "script/interpreter/interpreter.hpp"
#include "script/interpreter/keyword_maps.hpp"
#include "script/interpreter/script_limits.hpp"

namespace zy {
namespace {

constexpr std::u16string_view kDivideByZero =
    u"DIVIDE BY ZERO is not allowed FillFunctionData type1:";

std::u16string_view UnsupportedMessage(int op) {
  switch (op) {
    case kOpAdd: return u"Unsupported add type FillFunctionData type1:";
    case kOpSubtract: return u"Unsupported subtract type FillFunctionData type1:";
    case kOpDivide: return u"Unsupported divide type FillFunctionData type1:";
    case kOpAssign: return u"Unsupported equals type FillFunctionData type1:";
    case kOpAddThis: return u"Unsupported addThis type FillFunctionData type1:";
    case kOpSubtractThis: return u"Unsupported subtract this type FillFunctionData type1:";
    case kOpIncrement: return u"Unsupported increment type FillFunctionData type1:";
    case kOpDecrement: return u"Unsupported decrement type FillFunctionData type1:";
    default: return u"Unsupported multiply type FillFunctionData type1:";
  }
}

// Integer results wrap around in 32 bits, as the stored value does.
int32_t Plus(int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) + uint32_t(b)); }
int32_t Minus(int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) - uint32_t(b)); }
int32_t Times(int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) * uint32_t(b)); }
int32_t Over(int32_t a, int32_t b) { return b == -1 ? Minus(0, a) : a / b; }
uint32_t Plus(uint32_t a, uint32_t b) { return a + b; }
uint32_t Minus(uint32_t a, uint32_t b) { return a - b; }
uint32_t Times(uint32_t a, uint32_t b) { return a * b; }
uint32_t Over(uint32_t a, uint32_t b) { return a / b; }
float Plus(float a, float b) { return a + b; }
float Minus(float a, float b) { return a - b; }
float Times(float a, float b) { return a * b; }
float Over(float a, float b) { return a / b; }

// An operand that was a number before it was text is taken as that number.
int32_t Operand(std::u16string_view text, const KnownNumber& known, int32_t) {
  return known.Has(KnownNumber::kInt) ? known.asInt : ToInt(text);
}
uint32_t Operand(std::u16string_view text, const KnownNumber& known, uint32_t) {
  return known.Has(KnownNumber::kUnsigned) ? known.asUnsigned : ToUnsigned(text);
}
float Operand(std::u16string_view text, const KnownNumber& known, float) {
  return static_cast<float>(known.Has(KnownNumber::kFloat) ? known.asFloat : ToFloat(text));
}

// One operator on a number. Division refuses a zero operand of the
// target's own type, so a FLOAT may be divided by 0.5.
// Each Apply returns nothing when the operator was applied; otherwise the
// refusal to log with the statement's tokens (empty: already logged).
using Refusal = std::optional<std::u16string_view>;

template <typename T>
Refusal ApplyNumber(int op, std::u16string_view operand_text, const KnownNumber& known, T start,
                   T& result) {
  const T operand = Operand(operand_text, known, T{});
  switch (op) {
    case kOpAssign: result = operand; break;
    case kOpAdd: result = Plus(result, operand); break;
    case kOpSubtract: result = Minus(result, operand); break;
    case kOpMultiply: result = Times(result, operand); break;
    case kOpDivide:
      if (operand == T{}) return kDivideByZero;
      result = Over(result, operand);
      break;
    case kOpAddThis: result = Plus(start, operand); break;
    case kOpSubtractThis: result = Minus(start, operand); break;
    case kOpIncrement: result = Plus(start, T{1}); break;
    case kOpDecrement: result = Minus(start, T{1}); break;
    default: return UnsupportedMessage(op);
  }
  return std::nullopt;
}

// Text supports "=", "+" (append) and "+=" only; a result longer than a
// text may be is refused before it is built.
Refusal ApplyText(std::u16string_view target, int op, std::u16string_view operand,
                  const std::u16string& start, std::u16string& result) {
  size_t length = 0;
  switch (op) {
    case kOpAssign: length = operand.size(); break;
    case kOpAdd: length = result.size() + operand.size(); break;
    case kOpAddThis: length = start.size() + operand.size(); break;
    default: return UnsupportedMessage(op);
  }
  if (!TextFits(u"&" + std::u16string(target), length)) return std::u16string_view();
  switch (op) {
    case kOpAssign: result.assign(operand); break;
    case kOpAdd: result.append(operand); break;
    default: result = start + std::u16string(operand); break;
  }
  return std::nullopt;
}

using Tokens = std::vector<std::u16string_view>;

std::u16string Joined(const Tokens& tokens) {
  std::u16string joined;
  for (const auto& token : tokens) joined += token;
  return joined;
}

// Runs the operators after the target; false (after logging why) when the
// statement stops and nothing may be stored.
// `read` holds the ids of the operator tokens that were not evaluated.
// `numbers` holds the numbers of the evaluated tokens (where known).
template <typename T, typename Apply>
bool RunOperators(const Tokens& tokens, const std::vector<ReadToken>& read,
                  const std::vector<KnownNumber>& numbers, const NameIdMap& operators,
                  const T& start, T& result, Apply apply) {
  static const KnownNumber kNone;
  for (size_t i = 1; i < tokens.size();) {
    const int op = read[i].constant ? read[i].id : operators.LookupId(tokens[i]);
    if (op == 0) {
      LogLinePair(u"Unknown operator:", Joined(tokens));
      return false;
    }
    const bool takes_operand = op != kOpIncrement && op != kOpDecrement;
    const bool has_operand = takes_operand && i + 1 < tokens.size();
    const std::u16string_view operand = has_operand ? tokens[i + 1] : std::u16string_view();
    const KnownNumber& known = has_operand ? numbers[i + 1] : kNone;
    i += takes_operand ? 2 : 1;
    if (const Refusal refusal = apply(op, operand, known, start, result)) {
      if (!refusal->empty()) LogLinePair(*refusal, Joined(tokens));
      return false;
    }
  }
  return true;
}

template <typename T>
void RunOnNumber(const Tokens& tokens, const std::vector<ReadToken>& read,
                 const std::vector<KnownNumber>& numbers, const NameIdMap& operators,
                 T& stored) {
  T result{};
  const auto apply = [](int op, std::u16string_view operand, const KnownNumber& known, T start,
                        T& r) { return ApplyNumber(op, operand, known, start, r); };
  if (RunOperators(tokens, read, numbers, operators, stored, result, apply)) stored = result;
}

void RunOnText(const Tokens& tokens, const std::vector<ReadToken>& read,
               const std::vector<KnownNumber>& numbers, const NameIdMap& operators,
               std::u16string& stored, RunBudget& budget) {
  std::u16string result;
  const auto apply = [&tokens](int op, std::u16string_view operand, const KnownNumber&,
                               const std::u16string& start, std::u16string& r) {
    return ApplyText(tokens[0], op, operand, start, r);
  };
  if (!RunOperators(tokens, read, numbers, operators, stored, result, apply)) return;
  if (budget.TakeWork(result.size())) stored = std::move(result);
}

}  // namespace

void ZyInterpreter::RunArithmeticStatement(const ReadStatement& statement, bool kept) {
  // The tokens after the target are evaluated as they were read, up to the
  // token limit (which is logged once it is met).
  const Tokens& tokens = Evaluate(statement.tokens, SIZE_MAX, m_arithmeticTokens, kept);
  if (statement.listEnd == ListEnd::kOverLimit) {
    LogLineNumber(u"Max parameter Limit reached", static_cast<long long>(tokens.size()));
    return;
  }
  if (statement.listEnd == ListEnd::kUnclosed || tokens.size() < 2) return;
  if (m_budget.Spent()) return;  // its operands were not all read
  const std::vector<ReadToken>& read = statement.tokens;
  DynValue* target = m_dynValueSystem.GetByName(tokens[0], statement.tokens[0].hint);
  if (!target) {
    LogLinePair(u"FillFunctionData type 1 Dyn::GetByName cannot find id:", tokens[0]);
    return;
  }
  const std::vector<KnownNumber>& numbers = m_arithmeticTokens.numbers;
  switch (target->type) {
    case DYN_INT: RunOnNumber(tokens, read, numbers, m_operatorMap, target->intValue); return;
    case DYN_UINT:
    case DYN_ULONG:
      RunOnNumber(tokens, read, numbers, m_operatorMap, target->uintValue);
      return;
    case DYN_FLOAT: RunOnNumber(tokens, read, numbers, m_operatorMap, target->floatValue); return;
    case DYN_STRING:
      RunOnText(tokens, read, numbers, m_operatorMap, target->text, m_budget);
      return;
    default:
      LogLinePair(u"FillFunctionData arithmatic logic not supported:", tokens[0]);
  }
}

}  // namespace zy
