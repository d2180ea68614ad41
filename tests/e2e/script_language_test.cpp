// The script language end to end: start-up scripts with conditions, loops,
// switch blocks, arithmetic statements, macros with parameters and delays,
// multi-line blocks and "+" lines, run by the real client.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/client_test.hpp"

namespace zy::e2e {
namespace {

using Lines = std::vector<std::string>;

// Checks read the finished client run through m_run: the whole log and its lines, searched by
// exact text.
class ScriptLanguageTest : public ClientTest {
 protected:
  // The lines that follow the line `marker`, as many as `expected` holds.
  void ExpectAfter(const std::string& marker, const Lines& expected) {
    // A negative index means the marker was never logged; ASSERT here returns from this helper
    // only, so the calling test goes on to its other checks.
    const int start = m_run.LineIndex(marker);
    ASSERT_GE(start, 0) << marker << "\n" << m_run.log;
    const auto begin = m_run.logLines.begin() + start + 1;
    // The slice is cut to the lines that exist, so a log that ends early gives a shorter vector
    // and a readable mismatch. For example, a marker on the last line with three lines expected
    // compares an empty vector.
    const auto available = static_cast<size_t>(m_run.logLines.end() - begin);
    const Lines actual(begin, begin + std::min(available, expected.size()));
    EXPECT_EQ(actual, expected) << m_run.log;
  }
};

// The block's text is quoted with its braces and the compared operands, "1 1", in front.
TEST_F(ScriptLanguageTest, ConditionsAndLoops) {
  // The block's lines join into one text, which the message quotes.
  const std::string endless = "while(1 == 1){&spins ++;}";
  Run("AddDynInt(x,5)\n"
      "AddDynInt(i,0)\n"
      "AddDynInt(spins,0)\n"
      "Log(start)\n"
      "if(&x == 5){Log(x is five)} Log(after if)\n"
      "if(&x == 4){Log(never)} Log(skipped block)\n"
      "if(&x > 3 && &x < 10) Log(between)\n"
      "if(&x < 3 || &x > 4) Log(either)\n"
      "if(&x > 9) Log(never) Log(skipped one statement)\n"
      "if(&x =< 5) Log(unknown operator keeps true)\n"
      "while(&i < 3){\n"
      "  Log(pass ,&i)\n"
      "  &i ++;\n"
      "}\n"
      "Log(between loops)\n"
      "while(1 == 1){\n"
      "&spins ++;\n"
      "}\n"
      "Log(spins ,&spins)\n"
      "QuitApp()\n");
  // "=<" is reported with both operands and leaves the condition true; the endless loop is cut off
  // after 500 passes, so spins reads 500.
  ExpectAfter(
      "start",
      {"x is five", "after if", "skipped block", "between", "either", "skipped one statement",
       "Unknown compare parameter:5=<5", "unknown operator keeps true", "pass 0", "pass 1",
       "pass 2", "between loops",
       "Script error:Infinite loop detected, max loop per case hit::1 1 " + endless, "spins 500"});
  // Both "never" statements sit in branches whose condition is false.
  EXPECT_FALSE(m_run.HasLine("never"));
}

TEST_F(ScriptLanguageTest, SwitchWithAndWithoutBreak) {
  Run("AddDynInt(k,2)\n"
      "Log(start)\n"
      "switch(&k){1: Log(one) break; 2: Log(two) break;} Log(after switch)\n"
      "switch(5){1: Log(one) break; 2: Log(two) break;} Log(no label)\n"
      "AddDynInt(k,1)\n"
      "switch(&k){\n"
      "1: Log(first)\n"
      "2: Log(second) break;\n"
      "}\n"
      "Log(end)\n"
      "QuitApp()\n");
  // Without a break, label 1 runs on into the next label's text, which is taken as a command and
  // reported as not found, so "second" is never logged.
  ExpectAfter("start",
              {"two", "after switch", "no label", "first",
               "ProcessPendingCommands-cannot find function in this range!!::2: Log", "end"});
  EXPECT_FALSE(m_run.HasLine("second"));
}

// Worked through: 5+1=6, +4=10, ++ gives 11, -- gives 10, -=3 gives 7, and 7*3/2 is 21/2 = 10 in
// integer arithmetic.
TEST_F(ScriptLanguageTest, ArithmeticStatements) {
  Run("AddDynInt(n,5)\n"
      "Log(start)\n"
      "&n = &n + 1;\n"
      "Log(plus ,&n)\n"
      "&n += 4;\n"
      "Log(add this ,&n)\n"
      "&n ++;\n"
      "Log(increment ,&n)\n"
      "&n --;\n"
      "&n -= 3;\n"
      "Log(subtract this ,&n)\n"
      "&n = &n * 3 / 2;\n"
      "Log(times over ,&n)\n"
      "&n + 1;\n"
      "Log(plus from zero ,&n)\n"
      "&n / 0;\n"
      "AddDynFLOAT(f,1.5)\n"
      "&f = &f / 0.5;\n"
      "Log(float ,&f)\n"
      "&f / 0;\n"
      "AddDynUINT(u,0x10)\n"
      "&u -= 17;\n"
      "Log(uint ,&u)\n"
      "AddDynULONG(t,1000)\n"
      "&t += 500;\n"
      "Log(ulong ,&t)\n"
      "AddDynString(s,abc)\n"
      "&s += def;\n"
      "Log(string ,&s)\n"
      "&s + xyz;\n"
      "Log(string ,&s)\n"
      "&s - 1;\n"
      "&n % 2;\n"
      "&nothing = 1;\n"
      "QuitApp()\n");
  // A bare "&n + 1;" starts from zero, so n becomes 1; on a string, "&s + xyz" likewise leaves
  // just "xyz". The unsigned 16 - 17 wraps to 4294967295, and 1.5 / 0.5 gives 3.
  ExpectAfter("start",
              {"plus 6", "add this 10", "increment 11", "subtract this 7", "times over 10",
               "plus from zero 1", "DIVIDE BY ZERO is not allowed FillFunctionData type1::n/0",
               "float 3.000000", "DIVIDE BY ZERO is not allowed FillFunctionData type1::f/0",
               "uint 4294967295", "ulong 1500", "string abcdef", "string xyz",
               "Unsupported subtract type FillFunctionData type1::s-1", "Unknown operator::n%2",
               "FillFunctionData type 1 Dyn::GetByName cannot find id::nothing"});
}

TEST_F(ScriptLanguageTest, MacrosWithParametersAndDelays) {
  Run("Log(start)\n"
      "DefMacro(greet, Log(hello-,&ZY_PASS1,-,&ZY_PASS2))\n"
      "RunMacro(greet, 0, world, a(b))\n"
      "DefMacro(late, Log(late macro))\n"
      "RunMacro(late, 300)\n"
      "RunCmd(Log(late command), 150)\n"
      "RunMacroNow(Log(at once))\n"
      "RunMacro(missing)\n"
      "IfElseValueInRange(7, 1, 10, Log(in range), Log(out of range))\n"
      "Log(script done)\n"
      "@700 QuitApp()\n");
  // Brackets inside a macro argument come back as [LB] and [RB], and a delay of 0 runs the macro
  // before the next line.
  ExpectAfter("start",
              {"hello-world-a[LB]b[RB]", "at once",
               "ProcessPendingCommands-CMD_RunMacro cannot find macro::missing", "script done"});
  // IfElseValueInRange runs after the rest of the script, and the 150 ms command before the 300 ms
  // macro; the quit at 700 leaves room for both.
  const int done = m_run.LineIndex("script done");
  EXPECT_LT(done, m_run.LineIndex("in range"));
  EXPECT_LT(m_run.LineIndex("in range"), m_run.LineIndex("late command"));
  EXPECT_LT(m_run.LineIndex("late command"), m_run.LineIndex("late macro"));
  EXPECT_FALSE(m_run.HasLine("out of range"));
}

// Lines of a brace block, of a quoted text and "+" lines join into one
// text each (without separators) until a plain line follows.
TEST_F(ScriptLanguageTest, MultiLineBlocksAndPlusLines) {
  // "+" lines and the lines of a brace block or a quoted text are joined with nothing between
  // them, so the quoted text reads "quoted textover two lines".
  Run("AddDynInt(c,0)\n"
      "Log(start)\n"
      "while(&c < 2){\n"
      "  &c ++;\n"
      "  if(&c == 2){\n"
      "    Log(second pass)\n"
      "  }\n"
      "  Log(pass ,&c)\n"
      "}\n"
      "Log(after loop)\n"
      "Log(\"quoted text\n"
      "over two lines\")\n"
      "Log(after quote)\n"
      "+Log(joined one) return;\n"
      "+Log(not reached)\n"
      "Log(between plus lines)\n"
      "+Log(one\n"
      "+ text)\n"
      "Log(end)\n"
      "QuitApp()\n");
  ExpectAfter("start",
              {"pass 1", "second pass", "pass 2", "after loop", "quoted textover two lines",
               "after quote", "joined one", "between plus lines", "one text", "end"});
  // The "return;" in the first joined "+" text ends it before "not reached".
  EXPECT_FALSE(m_run.HasLine("not reached"));
}

// A macro that runs itself is stopped with one log line; the client goes on.
TEST_F(ScriptLanguageTest, SelfRunningMacroIsStopped) {
  Run("DefMacro(self, RunMacro(self))\n"
      "RunMacro(self)\n"
      "Log(still running)\n"
      "QuitApp()\n");
  // The refusal line quotes the statement that hit the limit, and the very next line shows the
  // script carried on.
  ExpectAfter("RunText nesting limit reached, script chain stopped:RunMacro(self)",
              {"still running"});
}

}  // namespace
}  // namespace zy::e2e
