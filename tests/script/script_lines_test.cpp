// Script files: the line accumulator, and running scripts through the
// command processor (RunScriptLines, RunStartupScript).
#include "script/script_lines.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "script_test_support.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;

// One table row holds the lines fed in, the texts expected to be posted, and the LineCount
// expected afterwards.
struct AccumulatorCase {
  const char* label;
  Lines input;
  Lines posted;
  int line_count;
};

// gtest prints a row by its label, so a failing case is named rather than dumped.
void PrintTo(const AccumulatorCase& c, std::ostream* os) { *os << c.label; }

class LineAccumulatorTable : public ::testing::TestWithParam<AccumulatorCase> {};

// Feed takes the lines one at a time, and the callback receives each finished text. Finish is
// needed to post whatever is still held, such as an unbalanced block.
TEST_P(LineAccumulatorTable, PostsJoinedTexts) {
  Lines posted;
  ScriptLineAccumulator accumulator([&](const std::u16string& text) { posted.push_back(text); });
  for (const auto& line : GetParam().input) accumulator.Feed(line);
  accumulator.Finish();
  EXPECT_EQ(posted, GetParam().posted);
  EXPECT_EQ(accumulator.LineCount(), GetParam().line_count);
}

// A line that opens a brace holds texts until the braces balance, and each joined line loses its
// leading whitespace. A stray "}" is posted alone, and the depth never goes below zero. A "+" line
// loses the plus and joins the next "+" line. An open quote at the end of a line joins the next
// line, and braces inside the quote are not counted. LineCount leaves out comments, blank lines
// and the line starting with U+FEFF, so six input lines there count as one.
INSTANTIATE_TEST_SUITE_P(
    Table, LineAccumulatorTable,
    ::testing::Values(
        AccumulatorCase{"plain_lines_post_one_each",
                        {u"Log(a)", u"Log(b)"}, {u"Log(a)", u"Log(b)"}, 2},
        AccumulatorCase{"brace_block_joins_until_balanced",
                        {u"Log(x){", u"  Log(y)", u"\t}", u"Log(z)"},
                        {u"Log(x){Log(y)}", u"Log(z)"}, 4},
        AccumulatorCase{"nested_braces",
                        {u"A(){", u"B(){", u"}", u"}", u"C()"},
                        {u"A(){B(){}}", u"C()"}, 5},
        AccumulatorCase{"unbalanced_block_posted_at_end",
                        {u"A(){", u"B()"}, {u"A(){B()"}, 2},
        AccumulatorCase{"stray_close_brace_does_not_go_negative",
                        {u"}", u"A(){", u"B()", u"}"}, {u"}", u"A(){B()}"}, 4},
        AccumulatorCase{"plus_lines_join",
                        {u"+Log(a)", u"+ Log(b)"}, {u"Log(a) Log(b)"}, 2},
        AccumulatorCase{"normal_line_splits_plus_lines",
                        {u"+Log(a)", u"Log(b)", u"+Log(c)"},
                        {u"Log(a)", u"Log(b)", u"Log(c)"}, 3},
        AccumulatorCase{"indented_plus_line", {u"  +Log(a)", u"\t+Log(b)"}, {u"Log(a)Log(b)"}, 2},
        AccumulatorCase{"comments_blanks_and_bom_lines_ignored",
                        {u"// comment", u"   / also", u"", u"  \t ", u"\uFEFFLog(bom)", u"Log(a)"},
                        {u"Log(a)"}, 1},
        AccumulatorCase{"quoted_text_spans_lines",
                        {u"Log(\"first", u"second\")", u"Log(c)"},
                        {u"Log(\"firstsecond\")", u"Log(c)"}, 3},
        AccumulatorCase{"braces_on_a_line_ending_in_quotes_not_counted",
                        {u"Log(\"a{", u"b\")", u"Log(c)"},
                        {u"Log(\"a{b\")", u"Log(c)"}, 3},
        AccumulatorCase{"comment_inside_block_skipped",
                        {u"A(){", u"// note", u"B()", u"}"}, {u"A(){B()}"}, 3}),
    [](const ::testing::TestParamInfo<AccumulatorCase>& info) { return info.param.label; });

// The reader stub records each requested path and answers from the files map. A missing key
// returns nullopt, which the processor treats as a missing file.
class ScriptFileTest : public testing::ProcessorTest {
 protected:
  void SetUp() override {
    processor.SetScriptFileReader(
        [this](std::u16string_view path) -> std::optional<std::vector<std::u16string>> {
          requested.emplace_back(path);
          const auto it = files.find(std::u16string(path));
          if (it == files.end()) return std::nullopt;
          return it->second;
        });
  }

  std::map<std::u16string, Lines> files;
  Lines requested;
};

// With the scripts folder set, a bare name gets that prefix. The file runs at once rather than
// being queued: its path is logged first, then its lines, with "Log(b){" and "Log(c)}" joined into
// one text.
TEST_F(ScriptFileTest, RunsTheFileAtOnceAndLogsItsPath) {
  files[u"scripts/start.scp"] = {u"Log(a)", u"Log(b){", u"Log(c)}"};
  EngineFolders folders;
  folders.scripts = u"scripts/";
  processor.SetFolders(folders);
  EXPECT_TRUE(processor.RunStartupScript(u"start.scp"));
  EXPECT_EQ(log.Lines(), (Lines{u"RunStartupScript Processing file::scripts/start.scp", u"a",
                                u"b", u"c"}));
  EXPECT_EQ(processor.Pending().Size(), 0u);
}

// A missing file returns false and logs nothing. The reader receives the bare name because no
// folders are set.
TEST_F(ScriptFileTest, MissingFileIsSilent) {
  EXPECT_FALSE(processor.RunStartupScript(u"absent.scp"));
  EXPECT_EQ(requested, Lines{u"absent.scp"});
  EXPECT_EQ(log.Lines(), Lines{});
}

// The second argument picks the prefix. None or 0 uses the scripts folder, 1 uses the user folder,
// and 2 or -1 add no prefix.
TEST_F(ScriptFileTest, FolderArgumentChoosesThePrefix) {
  EngineFolders folders;
  folders.scripts = u"scripts/";
  folders.user = u"/home/u/.local/share/Tarnis/";
  processor.SetFolders(folders);
  processor.RunText(u"RunStartupScript(a.scp) RunStartupScript(b.scp,0) "
                    u"RunStartupScript(c.scp,1) RunStartupScript(d.scp,2) "
                    u"RunStartupScript(e.scp,-1)");
  EXPECT_EQ(requested, (Lines{u"scripts/a.scp", u"scripts/b.scp",
                              u"/home/u/.local/share/Tarnis/c.scp", u"d.scp", u"e.scp"}));
}

// A script run directly goes ahead of "early", which was queued before it. s1 and s2 log at once,
// and "early" runs only when the queue is processed.
TEST_F(ScriptFileTest, ScriptTextsRunBeforeTextsQueuedEarlier) {
  files[u"s.scp"] = {u"Log(s1)", u"Log(s2)"};
  processor.PostCommandText(u"Log(early)");
  processor.RunStartupScript(u"s.scp");
  EXPECT_EQ(log.Lines(), (Lines{u"RunStartupScript Processing file::s.scp", u"s1", u"s2"}));
  processor.ProcessPendingCommands(10);
  EXPECT_EQ(log.Lines().back(), u"early");
}

// Run from a queued text (the usual case), the script's texts still run
// before the texts that were queued behind it.
TEST_F(ScriptFileTest, ScriptRunFromTheQueueKeepsItsPlace) {
  files[u"s.scp"] = {u"Log(s1)", u"Log(s2)"};
  processor.PostCommandText(u"RunStartupScript(s.scp)");
  processor.PostCommandText(u"Log(later)");
  // One call runs the RunStartupScript record, and the file's texts take their place ahead of
  // "later", which was queued behind that record.
  processor.ProcessPendingCommands(10);
  EXPECT_EQ(log.Lines(),
            (Lines{u"RunStartupScript Processing file::s.scp", u"s1", u"s2", u"later"}));
}

// The "@100" line is queued with its delay while the plain line runs at once, so the delayed line
// is the only record left.
TEST_F(ScriptFileTest, DelayedScriptTextWaits) {
  files[u"s.scp"] = {u"@100 Log(delayed)", u"Log(now)"};
  processor.RunStartupScript(u"s.scp");
  EXPECT_EQ(log.Lines(), (Lines{u"RunStartupScript Processing file::s.scp", u"now"}));
  EXPECT_EQ(processor.Pending().Size(), 1u);
  clocks.Advance(101);
  processor.ProcessPendingCommands(10);
  EXPECT_EQ(log.Lines().back(), u"delayed");
}

}  // namespace
}  // namespace zy
