// ZyFileIO on real files and on the file bin: written files hold the known
// bytes, loose files are found through the host path mapping, the bin is
// preferred over a loose file, and line reads follow the CR/LF rule.
#include "assets/file_io.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/asset_test_support.hpp"
#include "assets/file_bin.hpp"
#include "assets/zip_writer.hpp"
#include "platform/scratch_folder.hpp"

namespace zy {
namespace {

using testing::FileBytes;
using testing::MakeZip;
using testing::ScratchFolder;

// Paths are relative to the scratch folder, as engine paths are relative to
// the working folder.
class FileIOTest : public ::testing::Test {
 protected:
  // The current directory moves into the scratch folder. The scratch folder is declared before
  // cwd, so it exists when its path is read.
  FileIOTest() : cwd(scratch.Path()) {}

  std::u16string Path(const std::string& relative) { return Utf8ToUtf16(relative); }
  // Writes the ZIP into the scratch folder and adds it to the bin; a refused add fails the test.
  void AddBin(const std::string& name, const std::vector<testing::ZipEntry>& entries) {
    scratch.MakeFile(name, MakeZip(entries));
    ASSERT_EQ(bin.AddFromFile(Path(name)), AddBinResult::kAdded);
  }
  // Returns "<not opened>" when Open fails, so a failed open is told apart from an empty file.
  std::string ReadAll(const ZyFileBin* from, const std::u16string& path) {
    ZyFileIO file;
    if (!file.Open(from, true, path, ZyFileIO::kRead)) return "<not opened>";
    const auto bytes = file.ReadWhole();
    return std::string(bytes.begin(), bytes.end());
  }

  testing::AssetLog log;
  ScratchFolder scratch;
  testing::ScopedCurrentDirectory cwd;
  ZyFileBin bin;
};

TEST_F(FileIOTest, WrittenFileHoldsTheKnownBytesAndReadsBack) {
  ZyFileIO out;
  ASSERT_TRUE(out.Open(nullptr, true, Path("rec.bin"), ZyFileIO::kWrite));
  EXPECT_TRUE(out.IsWriting());
  EXPECT_TRUE(out.WriteText(u"AB") && out.WriteInt32(-2) && out.WriteInt16(7) &&
              out.WriteByte(9) && out.WriteFloat(1.0f));
  EXPECT_TRUE(out.Close());
  // Nineteen bytes in write order: a four-byte count and two two-byte units for the text, then 4,
  // 2, 1 and 4 bytes for the numbers.
  const std::string expected("\x02\0\0\0A\0B\0\xFE\xFF\xFF\xFF\x07\0\x09\0\0\x80\x3F", 19);
  EXPECT_EQ(FileBytes(scratch.Path() / "rec.bin"), expected);

  ZyFileIO in;
  ASSERT_TRUE(in.Open(nullptr, true, Path("rec.bin"), ZyFileIO::kRead));
  std::u16string text;
  int32_t i32 = 0;
  int16_t i16 = 0;
  uint8_t b = 0;
  float f = 0;
  EXPECT_TRUE(in.ReadText(text) && in.ReadInt32(i32) && in.ReadInt16(i16) && in.ReadByte(b) &&
              in.ReadFloat(f));
  EXPECT_EQ(std::make_tuple(text, i32, i16, b, f), std::make_tuple(u"AB", -2, int16_t{7}, 9, 1.0f));
  // Every field has been read, so one more byte is past the end; a reader also refuses writes.
  EXPECT_FALSE(in.ReadByte(b)) << "end of file";
  EXPECT_FALSE(in.WriteInt32(1)) << "a file opened for reading is not written";
}

TEST_F(FileIOTest, OpeningForWriteTruncates) {
  scratch.MakeFile("old.bin", "0123456789");
  ZyFileIO out;
  ASSERT_TRUE(out.Open(nullptr, true, Path("old.bin"), ZyFileIO::kWrite));
  out.WriteByte(1);
  out.Close();
  // The ten old bytes are gone, and only the one byte written remains.
  EXPECT_EQ(FileBytes(scratch.Path() / "old.bin"), std::string("\x01", 1));
}

TEST_F(FileIOTest, LooseFilesAreFoundThroughThePathMapping) {
  scratch.MakeFile("Assets/Models/Ship.dvb", "ship");
  // Backslashes and a different letter case reach the same loose file, and a missing file does not
  // open.
  EXPECT_EQ(ReadAll(nullptr, Path("Assets\\Models\\Ship.dvb")), "ship");
  EXPECT_EQ(ReadAll(nullptr, Path("assets/models/SHIP.DVB")), "ship");
  EXPECT_EQ(ReadAll(nullptr, Path("Assets/Models/none.dvb")), "<not opened>");
}

TEST_F(FileIOTest, BinIsPreferredAndLooseFilesServeWhatNoBinHolds) {
  AddBin("pack.zip", {{"models/ship.dvb", "from bin"}});
  scratch.MakeFile("models/ship.dvb", "loose");
  scratch.MakeFile("models/boat.dvb", "loose boat");
  // The bin's entry wins over a loose file of the same path, whatever the case and separators.
  // With no bin the loose file is read, and a path the bin lacks falls back to the loose file.
  EXPECT_EQ(ReadAll(&bin, u"Models\\Ship.DVB"), "from bin");
  EXPECT_EQ(ReadAll(&bin, u"models/ship.dvb"), "from bin");
  EXPECT_EQ(ReadAll(nullptr, u"models/ship.dvb"), "loose") << "no bin given";
  EXPECT_EQ(ReadAll(&bin, u"models/boat.dvb"), "loose boat");
}

TEST_F(FileIOTest, LineReadsEndAtCarriageReturnOrLineFeed) {
  using Line = std::pair<std::u16string, bool>;
  struct Case {
    const char* what;
    std::string bytes;
    bool binary;
    std::vector<Line> lines;  // then an empty line and false, for good
  };
  // The flag is true when the line ended at CR or LF, and false for a last line without one, as
  // "b" in "a\rb". CR and LF each end a line, so CR LF yields an extra empty line. Text mode skips
  // the byte order mark, and UTF-8 is decoded.
  const Case cases[] = {
      {"CR LF gives an empty line after each line", "a\r\nb", true,
       {{u"a", true}, {u"", true}, {u"b", false}}},
      {"LF alone", "a\nb\n", true, {{u"a", true}, {u"b", true}}},
      {"CR alone", "a\rb", true, {{u"a", true}, {u"b", false}}},
      {"empty data", "", true, {}},
      {"text file skips its byte order mark", "\xEF\xBB\xBFx\n", false, {{u"x", true}}},
      {"UTF-8 becomes UTF-16", "\xC3\xA9t\xC3\xA9", true, {{u"\u00e9t\u00e9", false}}},
  };
  for (const Case& c : cases) {
    ZyFileIO file;
    file.OpenMemory(ByteBuffer(c.bytes.begin(), c.bytes.end()), c.binary);
    std::vector<Line> got;
    std::u16string line;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const bool more = file.ReadLine(line);
      got.emplace_back(line, more);
    }
    EXPECT_EQ(got, c.lines) << c.what;
    // After the expected lines, every read fails and leaves the line empty.
    EXPECT_FALSE(file.ReadLine(line)) << c.what;
    EXPECT_EQ(line, u"") << c.what;
  }
}

TEST_F(FileIOTest, CloseReleasesTheData) {
  ZyFileIO file;
  file.OpenMemory({1, 2, 3, 4});
  file.Close();
  // A failed read leaves its output alone, so v keeps 5.
  int32_t v = 5;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.ReadInt32(v));
  EXPECT_EQ(v, 5);
  EXPECT_TRUE(file.ReadWhole().empty());
}

}  // namespace
}  // namespace zy
