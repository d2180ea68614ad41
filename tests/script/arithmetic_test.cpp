// Arithmetic statements: tokens, the operators per type (INT, UINT, ULONG,
// FLOAT, STRING), refusals and their messages, and what is stored.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text.hpp"
#include "script_test_support.hpp"
#include "support/case_label.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;

// One table row: the statement run, the value name read back afterwards, the text that value must
// then show, and the log lines the run must produce. The log defaults to empty, so a row without
// messages also checks that nothing was logged.
struct ArithmeticCase {
  const char* label;
  std::u16string statement;
  std::u16string target;    // value read back after the statement
  std::u16string expected;  // its plain text
  Lines log = {};
};

// Lets gtest print a failing case by its label instead of dumping the struct's fields.
void PrintTo(const ArithmeticCase& c, std::ostream* os) { *os << c.label; }

// i INT 5, u UINT 5, t ULONG 1000, f FLOAT 1.5, s STRING "abc", o STRING "xyz".
class ArithmeticTable : public testing::ProcessorTest,
                        public ::testing::WithParamInterface<ArithmeticCase> {
 protected:
  // Runs before every parameterized case, so each statement starts from these values and never
  // from another row's result.
  void SetUp() override {
    auto& values = processor.DynValues();
    values.AddInt(u"i", 5);
    values.AddUInt(u"u", 5);
    values.AddULong(u"t", 1000);
    values.AddFloat(u"f", 1.5f);
    values.AddString(u"s", u"abc");
    values.AddString(u"o", u"xyz");
  }
};

// Runs the statement against the six fixture values, then reads the target back as plain text.
// Comparing the log as well means a refused statement must both leave the value unchanged and log
// exactly its one message.
TEST_P(ArithmeticTable, StoresResult) {
  const ArithmeticCase& c = GetParam();
  processor.RunText(c.statement);
  std::u16string text;
  // The read must finish with kDone; if the target cannot be read, the case stops here instead of
  // comparing empty text.
  ASSERT_EQ(processor.DynValues().GetValue(c.target, text), DynRead::kDone);
  EXPECT_EQ(text, c.expected);
  EXPECT_EQ(log.Lines(), c.log);
}


INSTANTIATE_TEST_SUITE_P(
    Int, ArithmeticTable,
    ::testing::Values(
        ArithmeticCase{"self_plus_one", u"&i = &i + 1;", u"i", u"6"},
        ArithmeticCase{"add_this", u"&i += 1;", u"i", u"6"},
        ArithmeticCase{"increment", u"&i ++;", u"i", u"6"},
        ArithmeticCase{"decrement", u"&i --;", u"i", u"4"},
        ArithmeticCase{"subtract_this", u"&i -= 7;", u"i", u"-2"},
        // A plain operator works on a result that starts at 0.
        ArithmeticCase{"plus_starts_from_zero", u"&i + 1;", u"i", u"1"},
        ArithmeticCase{"minus_starts_from_zero", u"&i - 3;", u"i", u"-3"},
        ArithmeticCase{"strictly_left_to_right", u"&i = 2 + 3 * 4;", u"i", u"20"},
        ArithmeticCase{"integer_division_truncates", u"&i = -7 / 2;", u"i", u"-3"},
        ArithmeticCase{"operand_from_value", u"&i = &u * &i;", u"i", u"25"},
        ArithmeticCase{"missing_operand_is_zero", u"&i =;", u"i", u"0"},
        ArithmeticCase{"wraps_in_32_bits", u"&i = 2147483647 + 1;", u"i", u"-2147483648"},
        ArithmeticCase{"operator_ends_the_target_name", u"&i+= 2;", u"i", u"7"},
        ArithmeticCase{"divide_by_zero_refused",
                       u"&i = 8 / 0;",
                       u"i",
                       u"5",
                       {u"DIVIDE BY ZERO is not allowed FillFunctionData type1::i=8/0"}},
        ArithmeticCase{"divide_by_fraction_is_zero_for_int",
                       u"&i / 0.5;",
                       u"i",
                       u"5",
                       {u"DIVIDE BY ZERO is not allowed FillFunctionData type1::i/0.5"}}),
    testing::kCaseLabel);

// u starts at 5, so "-= 6" wraps to 4294967295, and "&u * 3 / 2" is 15 / 2 = 7 with integer
// truncation. "010" is read as octal 8. t is the ULONG value, starting at 1000.
INSTANTIATE_TEST_SUITE_P(
    Unsigned, ArithmeticTable,
    ::testing::Values(
        ArithmeticCase{"hex_operand", u"&u = 0x10;", u"u", u"16"},
        ArithmeticCase{"octal_operand", u"&u = 010;", u"u", u"8"},
        ArithmeticCase{"wraps_below_zero", u"&u -= 6;", u"u", u"4294967295"},
        ArithmeticCase{"multiply_then_divide", u"&u = &u * 3 / 2;", u"u", u"7"},
        ArithmeticCase{"divide_by_zero_refused",
                       u"&u / 0;",
                       u"u",
                       u"5",
                       {u"DIVIDE BY ZERO is not allowed FillFunctionData type1::u/0"}},
        ArithmeticCase{"ulong_add_this", u"&t += 250;", u"t", u"1250"},
        ArithmeticCase{"ulong_decrement", u"&t --;", u"t", u"999"},
        ArithmeticCase{"ulong_divide_by_zero_refused",
                       u"&t = &t / 0x0;",
                       u"t",
                       u"1000",
                       {u"DIVIDE BY ZERO is not allowed FillFunctionData type1::t=1000/0x0"}}),
    testing::kCaseLabel);

// FLOAT results are read back with six decimals. f is 1.5, so "++" gives 2.5. In "-2.5 - -1", "-1"
// is one operand token, giving -2.5 + 1 = -1.5.
INSTANTIATE_TEST_SUITE_P(
    Float, ArithmeticTable,
    ::testing::Values(
        ArithmeticCase{"multiply", u"&f = &f * 2;", u"f", u"3.000000"},
        // Zero is tested as a float, so a fraction divides.
        ArithmeticCase{"divide_by_fraction", u"&f = 1 / 0.5;", u"f", u"2.000000"},
        ArithmeticCase{"divide_by_zero_refused",
                       u"&f / 0.0;",
                       u"f",
                       u"1.500000",
                       {u"DIVIDE BY ZERO is not allowed FillFunctionData type1::f/0.0"}},
        ArithmeticCase{"subtract_this", u"&f -= 0.25;", u"f", u"1.250000"},
        ArithmeticCase{"increment", u"&f ++;", u"f", u"2.500000"},
        ArithmeticCase{"negative_operand_stays_one_token", u"&f = -2.5 - -1;", u"f", u"-1.500000"}),
    testing::kCaseLabel);

// s is "abc" and o is "xyz". In "&s + - + &o", the lone "-" in operand position is taken as text,
// giving "abc-xyz". Quoted text is stored as written, with no evaluation of "&o". Every refused
// operator leaves s at "abc".
INSTANTIATE_TEST_SUITE_P(
    Text, ArithmeticTable,
    ::testing::Values(ArithmeticCase{"assign", u"&s = def;", u"s", u"def"},
                      // "+" appends to an empty result, "+=" to the current text.
                      ArithmeticCase{"plus_replaces", u"&s + def;", u"s", u"def"},
                      ArithmeticCase{"add_this_appends", u"&s += def;", u"s", u"abcdef"},
                      ArithmeticCase{"join_values", u"&s = &s + - + &o;", u"s", u"abc-xyz"},
                      ArithmeticCase{"quoted_text_keeps_spaces_and_operators",
                                     u"&s = \"a + b; c\";", u"s", u"a + b; c"},
                      ArithmeticCase{"quoted_text_is_not_evaluated", u"&s = \"&o\";", u"s", u"&o"},
                      ArithmeticCase{"apostrophe_becomes_quote", u"&s = 'it\";", u"s", u"\"it"},
                      ArithmeticCase{"subtract_refused",
                                     u"&s - 1;",
                                     u"s",
                                     u"abc",
                                     {u"Unsupported subtract type FillFunctionData type1::s-1"}},
                      ArithmeticCase{
                          "subtract_this_refused",
                          u"&s -= 1;",
                          u"s",
                          u"abc",
                          {u"Unsupported subtract this type FillFunctionData type1::s-=1"}},
                      ArithmeticCase{"multiply_refused",
                                     u"&s = x * 2;",
                                     u"s",
                                     u"abc",
                                     {u"Unsupported multiply type FillFunctionData type1::s=x*2"}},
                      ArithmeticCase{"divide_refused",
                                     u"&s / 2;",
                                     u"s",
                                     u"abc",
                                     {u"Unsupported divide type FillFunctionData type1::s/2"}},
                      ArithmeticCase{"increment_refused",
                                     u"&s ++;",
                                     u"s",
                                     u"abc",
                                     {u"Unsupported increment type FillFunctionData type1::s++"}},
                      ArithmeticCase{"decrement_refused",
                                     u"&s --;",
                                     u"s",
                                     u"abc",
                                     {u"Unsupported decrement type FillFunctionData type1::s--"}}),
    testing::kCaseLabel);

// Each refusal leaves i at 5, except the last row. There the missing operand reads as empty, the
// result becomes 0, and a lookup message is logged.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ArithmeticTable,
    ::testing::Values(
        ArithmeticCase{
            "unknown_operator_stops", u"&i = 1 % 2;", u"i", u"5", {u"Unknown operator::i=1%2"}},
        // "=" at a token start runs to the next space, making "=9" one token.
        ArithmeticCase{
            "operator_glued_to_operand", u"&i=9;", u"i", u"5", {u"Unknown operator::i=9"}},
        ArithmeticCase{"without_semicolon_nothing_happens", u"&i = 9", u"i", u"5"},
        ArithmeticCase{"one_token_does_nothing", u"&i;", u"i", u"5"},
        ArithmeticCase{"missing_operand_value_reads_empty",
                       u"&i = &nothing;",
                       u"i",
                       u"0",
                       {u"Could not find global value:&nothing"}}),
    testing::kCaseLabel);

// Plain fixture with no preset values, for tests that build their own.
class ArithmeticTest : public testing::ProcessorTest {};

// A missing target and a vector target are each reported. The following Log(after) still runs, so
// neither error ends the run.
TEST_F(ArithmeticTest, MissingOrUnsupportedTargetIsReported) {
  processor.DynValues().AddVector(u"v", {1, 2, 3});
  processor.RunText(u"&nothing = 1; &v = 1; Log(after)");
  EXPECT_EQ(log.Lines(), (Lines{u"FillFunctionData type 1 Dyn::GetByName cannot find id::nothing",
                                u"FillFunctionData arithmatic logic not supported::v", u"after"}));
}

// n goes 0, then 1 after "++", then 11 after "+= 10", then 5, because 11 / 2 truncates.
TEST_F(ArithmeticTest, StatementsRunInSequenceWithCommands) {
  processor.DynValues().AddInt(u"n", 0);
  processor.RunText(u"&n ++; Log(&n) &n += 10; Log(&n) &n = &n / 2; Log(&n)");
  EXPECT_EQ(log.Lines(), (Lines{u"1", u"11", u"5"}));
}

// "&n = 0" is three tokens, and each " + 1" adds two, so 35 of them make 73 tokens, which run and
// give 35. One more " + 1" makes 75 tokens, which is refused.
TEST_F(ArithmeticTest, SeventyFourTokensAreRefused) {
  processor.DynValues().AddInt(u"n", 0);
  std::u16string statement = u"&n = 0";
  for (int k = 0; k < 35; ++k) statement += u" + 1";  // 3 + 70 = 73 tokens
  processor.RunText(statement + u"; Log(&n)");
  statement += u" + 1";  // 75 tokens
  processor.RunText(statement + u"; Log(&n)");
  // The second run logs the limit message, stores nothing and leaves n at 35. Its Log(&n) still
  // runs afterwards.
  EXPECT_EQ(log.Lines(), (Lines{u"35", u"Max parameter Limit reached 74", u"35"}));
}

}  // namespace
}  // namespace zy
