// The log writer: line forms, sinks, the file sink and concurrent writers.
#include "platform/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/scratch_folder.hpp"
#include "platform/text_file.hpp"

namespace zy {
namespace {

using testing::FileBytes;
using testing::ScratchFolder;
using Lines = std::vector<std::u16string>;

TEST(Log, ThreeLineForms) {
  MemoryLogSink sink;
  ScopedLogSink scope(&sink);
  LogLine(u"InitRenderSurface failed");
  LogLineNumber(u"SetFov incorrect parameter count:", 2);
  LogLineNumber(u"SimulateFPS frame rate must be above 0:", -5);
  // The most negative 64-bit value is written as -max - 1 because 9223372036854775808 does not fit
  // as a literal; it must print whole.
  LogLineNumber(u"big", -9223372036854775807LL - 1);
  LogLinePair(u"SetFov cannot find entity", u"Player 1");
  // A message that already ends in a colon shows two.
  LogLinePair(u"RunStartupScript Processing file:", u"start.scp");
  // An empty value still gets its colon, while an empty LogLine gives an empty line.
  LogLinePair(u"empty value", u"");
  LogLine(u"");
  EXPECT_EQ(sink.Lines(), (Lines{u"InitRenderSurface failed", u"SetFov incorrect parameter count: 2",
                                 u"SimulateFPS frame rate must be above 0: -5",
                                 u"big -9223372036854775808", u"SetFov cannot find entity:Player 1",
                                 u"RunStartupScript Processing file::start.scp", u"empty value:",
                                 u""}));
}

// A value longer than a log line shows keeps its start and says how long
// it was; one that fits is written whole.
TEST(Log, LongValuesAreCut) {
  MemoryLogSink sink;
  ScopedLogSink scope(&sink);
  const std::u16string fits(kLogValueUnits, u'a');
  const std::u16string too_long = fits + u"bc";
  LogLinePair(u"fits", fits);
  // too_long is kLogValueUnits + 2 units, and the expected "(402 units)" ties kLogValueUnits to
  // 400; the cut keeps exactly the first kLogValueUnits units.
  LogLinePair(u"too long", too_long);
  EXPECT_EQ(sink.Lines(), (Lines{u"fits:" + fits, u"too long:" + fits + u"... (402 units)"}));
}

TEST(Log, ScopedSinksNestAndRestore) {
  MemoryLogSink outer;
  MemoryLogSink inner;
  {
    ScopedLogSink outer_scope(&outer);
    LogLine(u"to outer");
    {
      ScopedLogSink inner_scope(&inner);
      LogLine(u"to inner");
      // EmptyLog acts on the current sink only: it clears "to inner" from inner and leaves outer
      // alone.
      EmptyLog();
      LogLine(u"after empty");
    }
    // Leaving the inner scope makes outer the current sink again.
    LogLine(u"outer again");
  }
  EXPECT_EQ(outer.Lines(), (Lines{u"to outer", u"outer again"}));
  EXPECT_EQ(inner.Lines(), (Lines{u"after empty"}));
}

class FileLogSinkTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  // Members start in declaration order: path needs scratch, and sink needs path, so this order
  // must stay.
  std::string path = scratch.Host("zylog.txt");
  FileLogSink sink{path};
};

TEST_F(FileLogSinkTest, AppendsUtf8LinesAndEmptyTruncates) {
  ScopedLogSink scope(&sink);
  // On a file sink, EmptyLog truncates the file to zero bytes.
  EmptyLog();
  EXPECT_EQ(FileBytes(path), "");
  LogLine(u"first");
  LogLinePair(u"caf\u00E9", u"\U0001F600");
  LogLineNumber(u"count", 3);
  // Each line is UTF-8 with a line feed: é becomes C3 A9, and the surrogate pair for U+1F600
  // becomes the four bytes F0 9F 98 80.
  EXPECT_EQ(FileBytes(path), "first\ncaf\xC3\xA9:\xF0\x9F\x98\x80\ncount 3\n");

  EmptyLog();
  EXPECT_EQ(FileBytes(path), "");
  LogLine(u"next run");
  EXPECT_EQ(FileBytes(path), "next run\n");
}

TEST_F(FileLogSinkTest, KeepsWhatAnotherWriterAppended) {
  // The file is opened per line, so lines written by anyone else survive.
  sink.Write(u"one");
  ASSERT_TRUE(AppendTextFile(path, u"external\n"));
  sink.Write(u"two");
  EXPECT_EQ(FileBytes(path), "one\nexternal\ntwo\n");
}

TEST_F(FileLogSinkTest, UnopenableFileDropsTheLine) {
  // The parent folders do not exist; Write and Empty drop their work and create no folder.
  FileLogSink nowhere(scratch.Host("missing/folder/zylog.txt"));
  nowhere.Write(u"dropped");
  nowhere.Empty();
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "missing"));
}

TEST_F(FileLogSinkTest, LinesFromSeveralThreadsNeverInterleave) {
  constexpr int kThreads = 4;
  constexpr int kLinesPerThread = 300;
  // Lines of very different lengths, some far longer than a stdio buffer.
  auto line_for = [](int thread, int index) {
    // A stride of 977 spreads the lengths from 1 to 9000 units across the indexes.
    const size_t length = 1 + (index * 977) % 9000;
    std::u16string line = u"T" + std::u16string(1, char16_t(u'0' + thread)) + u"#" +
                          Utf8ToUtf16(std::to_string(index)) + u":";
    line.append(length, char16_t(u'a' + thread));
    // Every third line ends in a two-byte and a four-byte UTF-8 character, so a split inside one
    // would show as a mismatch.
    if (index % 3 == 0) line += u"\u00E9\U0001F600";
    return line;
  };

  ScopedLogSink scope(&sink);
  EmptyLog();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &line_for] {
      for (int i = 0; i < kLinesPerThread; ++i) LogLine(line_for(t, i));
    });
  }
  for (auto& thread : threads) thread.join();

  const auto lines = ReadTextFileLines(path);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), size_t(kThreads * kLinesPerThread));
  // next[t] is the index of the line expected next from thread t.
  int next[kThreads] = {};
  for (const std::u16string& line : *lines) {
    ASSERT_GE(line.size(), 2u);
    // line[1] is the thread digit that follows the leading "T".
    const int t = line[1] - u'0';
    ASSERT_TRUE(t >= 0 && t < kThreads) << Utf16ToUtf8(line.substr(0, 20));
    // Each thread's lines arrive whole and in the order it wrote them.
    ASSERT_LT(next[t], kLinesPerThread);
    // The whole line must equal what thread t wrote at this index, showing it arrived unbroken and
    // in that thread's order.
    ASSERT_TRUE(line == line_for(t, next[t])) << "thread " << t << " line " << next[t];
    ++next[t];
  }
}

}  // namespace
}  // namespace zy
