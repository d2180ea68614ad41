// Statement reading: the name, the argument list with its quote, apostrophe
// and nesting rules, the tokens of arithmetic statements and conditions.
#include "script/interpreter/statement_reader.hpp"

#include "base/conversions.hpp"
#include "base/name_id_map.hpp"
#include "script/interpreter/keyword_maps.hpp"
#include "script/interpreter/script_limits.hpp"
#include "script/interpreter/text_scan.hpp"

namespace zy {
namespace {

// The 74th argument (or arithmetic token) is refused.
constexpr size_t kTokenLimit = kMaxArguments + 1;

bool IsStatementKeyword(int keyword) {
  // The comparison operators sit in the control map too, but as statement
  // names they are read as (unknown) commands.
  return keyword > 0 && (keyword < kKwEqual || keyword > kKwNotEqual);
}

bool HasCondition(int keyword) {
  return keyword == kKwIf || keyword == kKwWhile || keyword == kKwSwitch;
}

bool IsOperatorStart(char16_t c) { return c == u'+' || c == u'-' || c == u'/' || c == u'='; }

// Takes the name up to "(" or ";" and moves past that character. "//" before
// it makes the rest of the text a comment.
void ReadName(std::u16string_view text, size_t cursor, ReadStatement& out) {
  for (size_t i = cursor; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') break;
    if (c == u'(' || c == u';') {
      out.name.assign(text.substr(cursor, i - cursor));
      out.named = true;
      out.terminator = c;
      out.end = i + 1;
      return;
    }
  }
  out.end = text.size();
}

// After a refused argument list, moves past its closing ")" so the rest of
// the list is not read as further statements.
size_t SkipRestOfArgumentList(std::u16string_view text, size_t cursor, bool use_apostrophe) {
  int depth = 0;
  bool in_quote = false;
  for (; cursor < text.size(); ++cursor) {
    const char16_t c = text[cursor];
    if (c == u'"') {
      in_quote = !in_quote;
    } else if (c == u'\'' && !use_apostrophe) {
      in_quote = true;
    } else if (!in_quote && c == u'(') {
      ++depth;
    } else if (!in_quote && c == u')') {
      if (depth == 0) return cursor + 1;
      --depth;
    }
  }
  return cursor;
}

void ReadArgumentList(std::u16string_view text, size_t cursor, bool use_apostrophe,
                      ReadStatement& out) {
  std::u16string slot;
  size_t pending = cursor;
  bool in_quote = false;
  bool literal = false;
  int depth = 0;

  for (size_t i = cursor; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Blanks, quotes, apostrophes, brackets and commas all sort at or below
    // ','; any other character just stays part of the argument.
    if (c > u',') continue;
    if (slot.empty() && !in_quote && pending == i && IsBlankChar(c)) {
      pending = i + 1;  // leading blanks of an argument are dropped
      continue;
    }
    if (c == u'"') {
      slot.append(text.substr(pending, i - pending));
      pending = i + 1;
      if (in_quote) literal = true;
      in_quote = !in_quote;
      continue;
    }
    if (c == u'\'' && !use_apostrophe) {
      slot.append(text.substr(pending, i - pending));
      slot.push_back(u'"');
      pending = i + 1;
      in_quote = true;
      continue;
    }
    if (in_quote) continue;
    if (c == u'(') {
      ++depth;
      continue;
    }
    if (c == u')' && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0 || (c != u',' && c != u')')) continue;  // "," ends only at depth 0

    slot.append(text.substr(pending, i - pending));
    pending = i + 1;
    const bool evaluates = !literal && !slot.empty() && (slot[0] == u'&' || slot[0] == u'*');
    ReadToken& token = out.tokens.emplace_back();
    token.text = std::move(slot);
    token.literal = literal;
    token.constant = !evaluates;
    slot.clear();
    literal = false;
    if (out.tokens.size() >= kTokenLimit) {
      out.listEnd = ListEnd::kOverLimit;
      out.end = c == u',' ? SkipRestOfArgumentList(text, i + 1, use_apostrophe) : i + 1;
      return;
    }
    if (c == u')') {
      out.end = i + 1;
      return;
    }
  }
  out.listEnd = ListEnd::kUnclosed;  // the list never closed: the command does not run
  out.end = text.size();
}

// Token boundaries are spaces, "+", "-", "/", "=" and the closing ";". A
// token that starts with "+", "-", "/" or "=" runs to the next space or ";"
// (so "+=" and "-5" stay whole). Quotes group text as in argument lists.
// `cursor` stands on the "&".
void ReadArithmeticTokens(std::u16string_view text, size_t cursor, const ReadRules& rules,
                          ReadStatement& out) {
  const bool use_apostrophe = rules.useApostrophe;
  std::u16string token;
  bool started = false, literal = false, in_quote = false, operator_token = false;
  const auto finish = [&] {
    if (started && out.listEnd != ListEnd::kOverLimit) {
      // The target stays a name; the others are operators and operands.
      const bool target = out.tokens.empty();
      const bool constant = target || literal || !TokenEvaluates(token);
      const int id = constant && !target ? rules.operatorMap.LookupId(token) : 0;
      ReadToken& read = out.tokens.emplace_back();
      read.text = std::move(token);
      read.literal = literal;
      read.constant = constant;
      read.id = id;
      if (out.tokens.size() >= kTokenLimit) out.listEnd = ListEnd::kOverLimit;
    }
    token.clear();
    started = literal = operator_token = false;
  };
  for (size_t i = cursor + 1; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool apostrophe = c == u'\'' && !use_apostrophe;
    if (in_quote) {
      if (c == u'"') {
        in_quote = false;
        literal = true;
      } else {
        token.push_back(apostrophe ? u'"' : c);
      }
      continue;
    }
    if (c == u';') {
      finish();
      out.end = i + 1;
      return;
    }
    if (c == u' ') {
      finish();
    } else if (operator_token) {
      token.push_back(c);
    } else if (c == u'"' || apostrophe) {
      started = in_quote = true;
      if (apostrophe) token.push_back(u'"');
    } else {
      if (IsOperatorStart(c)) {
        finish();
        operator_token = true;
      }
      started = true;
      token.push_back(c);
    }
  }
  // Without ";" the statement does nothing (its finished tokens are still
  // evaluated).
  if (out.listEnd != ListEnd::kOverLimit) out.listEnd = ListEnd::kUnclosed;
  out.end = text.size();
}

}  // namespace

void ReadStatementAt(std::u16string_view text, size_t cursor, const ReadRules& rules,
                     ReadStatement& out) {
  out = ReadStatement{};
  out.useApostrophe = rules.useApostrophe;
  if (text[cursor] == u'&' && cursor + 1 < text.size()) {
    out.kind = StatementKind::kArithmetic;
    ReadArithmeticTokens(text, cursor, rules, out);
    return;
  }
  ReadName(text, cursor, out);
  if (!out.named || out.name.empty()) return;

  const int keyword = rules.controlMap.LookupId(out.name);
  if (IsStatementKeyword(keyword)) {
    out.kind = StatementKind::kControl;
    out.keyword = keyword;
    if (HasCondition(keyword)) out.condition = ReadCondition(text, out.end, rules.controlMap);
    return;
  }
  out.kind = StatementKind::kCommand;
  out.commandMap = &rules.commandMap;
  out.commandId = rules.commandMap.LookupId(out.name);
  ReadArgumentList(text, out.end, rules.useApostrophe, out);
}

bool TokenEvaluates(std::u16string_view token) {
  return token.size() >= 2 && token[1] != u'&' && (token[0] == u'&' || token[0] == u'*');
}

ConditionRead ReadCondition(std::u16string_view text, size_t cursor, const NameIdMap& controlMap) {
  const size_t close = FindClosingParen(text, cursor);
  const size_t end = close == kNotFound ? text.size() : close;
  ConditionRead condition;
  condition.end = close == kNotFound ? text.size() : close + 1;
  for (std::u16string& token : SplitConditionText(text.substr(cursor, end - cursor))) {
    ReadToken read;
    read.constant = !TokenEvaluates(token);
    read.text = std::move(token);
    if (read.constant) {
      read.id = controlMap.LookupId(read.text);
      read.number = ToFloat(read.text);
    }
    condition.tokens.push_back(std::move(read));
  }
  return condition;
}

size_t ReadStatement::Bytes() const {
  size_t bytes = sizeof(ReadStatement) + name.capacity() * sizeof(char16_t);
  for (const ReadToken& token : tokens) {
    bytes += sizeof(ReadToken) + token.text.capacity() * sizeof(char16_t);
  }
  if (condition) {
    for (const ReadToken& token : condition->tokens) {
      bytes += sizeof(ReadToken) + token.text.capacity() * sizeof(char16_t);
    }
  }
  return bytes;
}

}  // namespace zy
