// Statement reading: separators, names, argument lists with their blank,
// quote, apostrophe and nesting rules, comments and the argument limit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text.hpp"
#include "script/interpreter/interpreter.hpp"
#include "script_test_support.hpp"

namespace zy {
namespace {

using testing::LogCapture;

// A read statement reduced to its name and its arguments in order; the defaulted equality lets a
// whole expected list of statements be checked with one EXPECT_EQ.
struct Statement {
  std::u16string name;
  std::vector<std::u16string> args;
  bool operator==(const Statement&) const = default;
};

// Prints each argument in brackets so blank and empty arguments show in a failure message; for
// example name Log with arguments "a " and "" prints as Log([a ],[]).
void PrintTo(const Statement& s, std::ostream* os) {
  *os << Utf16ToUtf8(s.name) << "(";
  for (size_t i = 0; i < s.args.size(); ++i) {
    *os << (i ? "," : "") << "[" << Utf16ToUtf8(s.args[i]) << "]";
  }
  *os << ")";
}

// Reads every statement of the text, as the dispatcher does (in a run of
// the text, so statements come from the text cache when it has them), and
// keeps the ones that yielded a command.
std::vector<Statement> ReadAll(ZyInterpreter& interpreter, std::u16string_view text) {
  // The run object lives until ReadAll returns, so every statement the loop reads belongs to this
  // one run of the text.
  const ZyInterpreter::TextRun run(interpreter, text);
  std::vector<Statement> out;
  size_t cursor = 0;
  // The guard stops the loop after 999 readings, so a reader that keeps returning without reaching
  // the end cannot hang the test.
  int guard = 0;
  while (cursor < text.size() && ++guard < 1000) {
    const size_t before = cursor;
    // A false result means that stretch gave no command (separators, a comment, an unclosed list);
    // the cursor still moves past it and nothing is recorded.
    if (interpreter.FillFunctionData(text, cursor)) {
      out.push_back({interpreter.CurrentName(),
                     {interpreter.Args().begin(), interpreter.Args().end()}});
    }
    // A reading that leaves the cursor where it was fails the test, and the break below keeps it
    // from spinning on the same spot.
    EXPECT_GT(cursor, before) << "the reader must always make progress";
    if (cursor <= before) break;
  }
  return out;
}

// One row of the grammar table; the label becomes the test's name, so each label must be unique
// and made only of letters, digits and underscores.
struct ReaderCase {
  const char* label;
  std::u16string text;
  std::vector<Statement> expected;
};

// Printing only the label makes a failure name its case instead of dumping the UTF-16 text.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.label; }

class StatementReaderTable : public ::testing::TestWithParam<ReaderCase> {
 protected:
  // Each case gets a fresh interpreter, so the cache holds nothing from another case when the
  // first reading starts.
  StatementReaderTable() { testing::ApplyTextCacheMode(interpreter); }
  LogCapture log;
  ZyInterpreter interpreter;
};

// The second reading of the same text takes its statements from the cache
// (unless it is off).
TEST_P(StatementReaderTable, ReadsExpectedStatements) {
  // The first reading fills the cache and the second runs from it, so both the fresh reading and
  // the cached one must give the expected statements.
  const ReaderCase& c = GetParam();
  EXPECT_EQ(ReadAll(interpreter, c.text), c.expected);
  EXPECT_EQ(ReadAll(interpreter, c.text), c.expected);
}

// The lambda at the end names each generated test by its row's label.
INSTANTIATE_TEST_SUITE_P(
    Grammar, StatementReaderTable,
    ::testing::Values(
        // Blanks: leading ones of an argument are dropped, later ones kept.
        ReaderCase{"leading_blanks_dropped_trailing_kept", u"Log( a , b )",
                   {{u"Log", {u"a ", u"b "}}}},
        ReaderCase{"inner_blanks_kept", u"Log(\t a\tb  c)", {{u"Log", {u"a\tb  c"}}}},
        ReaderCase{"blanks_inside_quotes_kept", u"Log(\"  a \")", {{u"Log", {u"  a "}}}},
        ReaderCase{"separators_before_name", u" \t\r\n;{}()Log(a)", {{u"Log", {u"a"}}}},
        ReaderCase{"space_before_paren_belongs_to_name", u"Log (a)", {{u"Log ", {u"a"}}}},
        ReaderCase{"non_ascii_blank_is_part_of_name", u"\u00A0Log(a)",
                   {{u"\u00A0Log", {u"a"}}}},
        // Empty arguments count.
        ReaderCase{"empty_list_has_one_empty_argument", u"Log()", {{u"Log", {u""}}}},
        ReaderCase{"empty_arguments_around_comma", u"Log(,)", {{u"Log", {u"", u""}}}},
        ReaderCase{"name_without_list_is_no_statement", u"Log", {}},
        // Quotes.
        ReaderCase{"quoted_comma_and_nested_pair", u"Log(\"x,y\",(p,q))",
                   {{u"Log", {u"x,y", u"(p,q)"}}}},
        ReaderCase{"text_around_quotes_joins", u"Log(pre\"in,side\"post)",
                   {{u"Log", {u"prein,sidepost"}}}},
        ReaderCase{"adjacent_quoted_parts", u"Log(\"a\"\"b\")", {{u"Log", {u"ab"}}}},
        ReaderCase{"paren_inside_quotes", u"Log(\"a)b\",c)", {{u"Log", {u"a)b", u"c"}}}},
        ReaderCase{"unclosed_quote_runs_nothing", u"Log(\"a) Log(b)", {}},
        // Apostrophes (use-apostrophe flag off, the default).
        ReaderCase{"apostrophe_in_quotes_becomes_quote", u"Log(\"it's\")",
                   {{u"Log", {u"it\"s"}}}},
        ReaderCase{"apostrophe_opens_quoted_part", u"Log('a,b\",c)",
                   {{u"Log", {u"\"a,b", u"c"}}}},
        // Nesting.
        ReaderCase{"nested_parentheses_stay_in_argument", u"Log(a(b,c)d,e)",
                   {{u"Log", {u"a(b,c)d", u"e"}}}},
        ReaderCase{"two_levels_of_nesting", u"Log(f(g(1,2),3),4)",
                   {{u"Log", {u"f(g(1,2),3)", u"4"}}}},
        ReaderCase{"unbalanced_inner_paren_leaves_list_open", u"Log(a Log(b)", {}},
        ReaderCase{"unclosed_list_runs_nothing", u"Log(a,b", {}},
        // Several statements, comments and trailing text.
        ReaderCase{"statements_in_sequence", u"A(1) B(2);C(3)Log(4)",
                   {{u"A", {u"1"}}, {u"B", {u"2"}}, {u"C", {u"3"}}, {u"Log", {u"4"}}}},
        ReaderCase{"braces_are_separators", u"{Log(a)}{Log(b)}",
                   {{u"Log", {u"a"}}, {u"Log", {u"b"}}}},
        ReaderCase{"comment_ends_text", u"Log(a) // Log(b)", {{u"Log", {u"a"}}}},
        ReaderCase{"comment_at_start", u"//Log(a)\nLog(b)", {}},
        ReaderCase{"trailing_text_without_list_ignored", u"Log(a)xyz", {{u"Log", {u"a"}}}},
        // ";" ends a name; the list is then read as if "(" stood there.
        ReaderCase{"semicolon_opens_list", u"Cmd;a,b)", {{u"Cmd", {u"a", u"b"}}}},
        ReaderCase{"semicolon_name_swallows_next_statement", u"QuitApp; Log(a)", {}},
        ReaderCase{"semicolon_name_then_closing_paren", u"QuitApp;) Log(a)",
                   {{u"QuitApp", {u""}}, {u"Log", {u"a"}}}},
        // Keywords and operators as statement names.
        ReaderCase{"return_ends_text", u"Log(a) return; Log(b)", {{u"Log", {u"a"}}}},
        ReaderCase{"comparison_name_is_read_as_command", u"==(a,b)",
                   {{u"==", {u"a", u"b"}}}},
        ReaderCase{"arithmetic_statement_consumed_to_semicolon", u"&x = 1; Log(a)",
                   {{u"Log", {u"a"}}}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.label; });

// Same setup as the table fixture, for the cases that need flags, the log or the interpreter's
// state after reading.
class StatementReaderTest : public ::testing::Test {
 protected:
  StatementReaderTest() { testing::ApplyTextCacheMode(interpreter); }
  LogCapture log;
  ZyInterpreter interpreter;
};

TEST_F(StatementReaderTest, UseApostropheKeepsApostrophes) {
  // With the flag on, an apostrophe is an ordinary character: it is not turned into a quote and
  // opens no quoted part, so 'a,b' splits at the comma into 'a and b'.
  interpreter.SetUseApostrophe(true);
  EXPECT_EQ(ReadAll(interpreter, u"Log(\"it's\")"), (std::vector<Statement>{{u"Log", {u"it's"}}}));
  EXPECT_EQ(ReadAll(interpreter, u"Log('a,b')"),
            (std::vector<Statement>{{u"Log", {u"'a", u"b'"}}}));
}

TEST_F(StatementReaderTest, QuotedArgumentIsLiteral) {
  EXPECT_EQ(ReadAll(interpreter, u"Log(\"&x\",\"*m\")"),
            (std::vector<Statement>{{u"Log", {u"&x", u"*m"}}}));
  // The quotes make & and * literal text, so no lookup is tried and nothing is logged.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StatementReaderTest, LiteralMarkDoesNotLeakToNextArgument) {
  // The quoted first argument must not make the second literal: &missing is still looked up,
  // fails, and becomes an empty argument.
  const auto read = ReadAll(interpreter, u"Log(\"q\",&missing)");
  EXPECT_EQ(read, (std::vector<Statement>{{u"Log", {u"q", u""}}}));
  ASSERT_EQ(log.Lines().size(), 1u);
  // rfind with position 0 returning 0 is a starts-with check; only the start of the message is
  // pinned.
  EXPECT_EQ(log.Lines()[0].rfind(u"Could not find global value", 0), 0u);
}

TEST_F(StatementReaderTest, MissingDynamicValueAndMacroBecomeEmpty) {
  // Each failed lookup gives an empty argument and one log line, in argument order; the plain x
  // passes through unchanged.
  const auto read = ReadAll(interpreter, u"Log(&nothing,*nomacro,x)");
  EXPECT_EQ(read, (std::vector<Statement>{{u"Log", {u"", u"", u"x"}}}));
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind(u"Could not find global value", 0), 0u);
  EXPECT_EQ(lines[1].rfind(u"Cannot find macro: ", 0), 0u);
}

TEST_F(StatementReaderTest, SlotAfterLastArgumentIsEmpty) {
  ReadAll(interpreter, u"A(1,2,3)");
  ReadAll(interpreter, u"B(x)");
  // The second statement has a single argument, so Arg(1) is the slot just past it; it must read
  // empty, not the "2" left by A(1,2,3).
  EXPECT_EQ(interpreter.ArgCount(), 1);
  EXPECT_EQ(interpreter.Arg(1), u"");
}

TEST_F(StatementReaderTest, FailedReadLeavesNoArguments) {
  ReadAll(interpreter, u"A(1,2,3)");
  size_t cursor = 0;
  EXPECT_FALSE(interpreter.FillFunctionData(u"B(unclosed", cursor));
  // An unclosed list still moves the cursor to the end of the text, which is 10 characters long.
  EXPECT_EQ(cursor, 10u);
  cursor = 0;
  EXPECT_FALSE(interpreter.FillFunctionData(u"   ", cursor));
  // Both failed reads leave no arguments, instead of the three from A(1,2,3).
  EXPECT_EQ(interpreter.ArgCount(), 0);
}

// Builds "Big(1,2,...,n)".
std::u16string ListOf(int n, std::u16string_view tail = u")") {
  // ListOf(3) gives "Big(1,2,3)"; a tail replaces the closing parenthesis so tests can append more
  // arguments or statements.
  std::u16string text = u"Big(";
  for (int i = 1; i <= n; ++i) {
    if (i > 1) text += u',';
    text += FormatInt(i);
  }
  text += tail;
  return text;
}

// 73 arguments is the most a list may hold; the last one sits at index 72.
TEST_F(StatementReaderTest, SeventyThreeArgumentsAccepted) {
  const auto read = ReadAll(interpreter, ListOf(73));
  ASSERT_EQ(read.size(), 1u);
  ASSERT_EQ(read[0].args.size(), 73u);
  EXPECT_EQ(read[0].args[72], u"73");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StatementReaderTest, SeventyFourArgumentsRefused) {
  // The 74th argument refuses the whole statement: Big yields nothing, one line names the count,
  // and reading resumes after Big's closing parenthesis so Log(after) still runs.
  const auto read = ReadAll(interpreter, ListOf(74, u") Log(after)"));
  EXPECT_EQ(read, (std::vector<Statement>{{u"Log", {u"after"}}}));
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"Max parameter Limit reached 74"}));
}

// The rest of a refused list is skipped as a whole (nested parentheses and
// quoted parentheses included), so the next statement of the text still runs
// and nothing of the list is read as statements.
TEST_F(StatementReaderTest, RestOfRefusedListIsSkipped) {
  // After the 74th argument come a name with a list, nested lists, a quoted parenthesis and an
  // apostrophe-opened part closed by a quote; all are skipped to the real closing parenthesis, and
  // the message still says 74, being logged once at the limit.
  const std::u16string text =
      ListOf(74, u",Fake(x),(y,Inner(z)),\"q)\",'r)\",75) Log(after)");
  const auto read = ReadAll(interpreter, text);
  EXPECT_EQ(read, (std::vector<Statement>{{u"Log", {u"after"}}}));
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"Max parameter Limit reached 74"}));
}

TEST_F(StatementReaderTest, RefusedListWithUseApostropheSkipsPlainApostrophes) {
  interpreter.SetUseApostrophe(true);
  // With the flag on, the apostrophe in it's is plain text and opens no quote, so the skip finds
  // the closing parenthesis and Log(after) runs.
  const auto read = ReadAll(interpreter, ListOf(74, u",it's) Log(after)"));
  EXPECT_EQ(read, (std::vector<Statement>{{u"Log", {u"after"}}}));
}

}  // namespace
}  // namespace zy
