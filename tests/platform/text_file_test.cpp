// Text files as lines: the three line ends, the byte order mark, UTF-8.
#include "platform/text_file.hpp"

#include <gtest/gtest.h>

#include "platform/scratch_folder.hpp"

namespace zy {
namespace {

using testing::FileBytes;
using testing::ScratchFolder;
using Lines = std::vector<std::u16string>;

TEST(SplitLines, EndsLinesAtLineFeedCarriageReturnOrBoth) {
  struct Case {
    std::u16string text;
    Lines lines;
  };
  // CR LF counts as one line end and LF then CR as two; a final line end adds no empty line;
  // spaces and tabs stay.
  const Case cases[] = {
      {u"", {}},
      {u"one", {u"one"}},
      {u"one\n", {u"one"}},
      {u"one\ntwo", {u"one", u"two"}},
      {u"one\rtwo", {u"one", u"two"}},
      {u"one\r\ntwo\r\n", {u"one", u"two"}},
      {u"one\n\ntwo", {u"one", u"", u"two"}},
      {u"one\r\rtwo", {u"one", u"", u"two"}},
      {u"one\r\r\ntwo", {u"one", u"", u"two"}},
      {u"one\n\rtwo", {u"one", u"", u"two"}},  // LF then CR: two line ends
      {u"\n", {u""}},
      {u"\r\n\r\n", {u"", u""}},
      {u"\nlast", {u"", u"last"}},
      {u"mixed\rends\r\nin\none", {u"mixed", u"ends", u"in", u"one"}},
      {u"  spaced  \t\n", {u"  spaced  \t"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.lines) << Utf16ToUtf8(c.text);
  }
}

class TextFileTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
};

TEST_F(TextFileTest, ReadSkipsALeadingByteOrderMarkOnly) {
  const std::string file =
      scratch.MakeFile("bom.txt", "\xEF\xBB\xBF//title\r\ncaf\xC3\xA9\r\n\xEF\xBB\xBFnext\r\n");
  const auto lines = ReadTextFileLines(file);
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (Lines{u"//title", u"caf\u00E9", u"\uFEFFnext"}));
}

TEST_F(TextFileTest, ReadWithoutByteOrderMark) {
  const auto lines = ReadTextFileLines(scratch.MakeFile("plain.txt", "a\nb"));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (Lines{u"a", u"b"}));
}

TEST_F(TextFileTest, EmptyAndByteOrderMarkOnlyFilesHaveNoLines) {
  // An empty file and a file of only a byte order mark both read successfully with no lines,
  // unlike a missing file.
  const auto empty = ReadTextFileLines(scratch.MakeFile("empty.txt", ""));
  const auto bom_only = ReadTextFileLines(scratch.MakeFile("bom_only.txt", "\xEF\xBB\xBF"));
  ASSERT_TRUE(empty.has_value());
  ASSERT_TRUE(bom_only.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(bom_only->empty());
}

TEST_F(TextFileTest, MissingFileCannotBeRead) {
  EXPECT_FALSE(ReadTextFileLines(scratch.Host("missing.txt")).has_value());
  EXPECT_FALSE(ReadHostFile(scratch.Host("missing.txt")).has_value());
  // Reading a folder fails like a missing file.
  EXPECT_FALSE(ReadHostFile(scratch.Host()).has_value());  // a folder is not a file
}

TEST_F(TextFileTest, ReadHostFileKeepsEveryByte) {
  std::string bytes;
  // i * 7 taken as a byte runs through every byte value, zero, CR and LF included, so any text
  // conversion would change the result.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7));
  const auto read = ReadHostFile(scratch.MakeFile("binary.bin", bytes));
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(*read == bytes);
}

TEST_F(TextFileTest, WriteTruncatesAndAppendAdds) {
  const std::string file = scratch.Host("out.txt");
  // The second write is shorter than the first, so any leftover bytes would show that truncation
  // did not happen.
  ASSERT_TRUE(WriteTextFile(file, u"first line that is long\n"));
  ASSERT_TRUE(WriteTextFile(file, u"caf\u00E9\n"));
  ASSERT_TRUE(AppendTextFile(file, u"\U0001F600\n"));
  EXPECT_EQ(FileBytes(file), "caf\xC3\xA9\n\xF0\x9F\x98\x80\n");
  const auto lines = ReadTextFileLines(file);
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (Lines{u"caf\u00E9", u"\U0001F600"}));
}

TEST_F(TextFileTest, WriteIntoAMissingFolderFails) {
  // Neither call creates the missing folders; both report failure.
  EXPECT_FALSE(WriteTextFile(scratch.Host("no/such/folder/out.txt"), u"x"));
  EXPECT_FALSE(AppendTextFile(scratch.Host("no/such/folder/out.txt"), u"x"));
}

}  // namespace
}  // namespace zy
