// Compressed bins and the file bin: entries found whatever the case and the
// separator, bins searched in the order added, and archives that are damaged
// or lie about their sizes parsed or read without harm, with a log line.
#include "assets/compressed_bin.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/asset_test_support.hpp"
#include "assets/file_bin.hpp"
#include "assets/zip_writer.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

using testing::Bytes;
using testing::MakeZip;

std::string AsString(const std::optional<ByteBuffer>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

// Sets the inflated size of every central directory record (the size the
// reader trusts), leaving the data as it is.
std::string WithDirectorySize(std::string zip, uint32_t size) {
  // The search restarts four bytes past each match, so every central directory signature in the
  // archive is visited once.
  for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos;
       at = zip.find("PK\x01\x02", at + 4)) {
    // The ZIP central directory header keeps the uncompressed size at offset 24, written here as
    // four little-endian bytes.
    for (int i = 0; i < 4; ++i) zip[at + 24 + i] = static_cast<char>(size >> (8 * i));
  }
  return zip;
}

class CompressedBinTest : public ::testing::Test {
 protected:
  testing::AssetLog log;
};

TEST_F(CompressedBinTest, ParsingLogsTheNameAndTheEntryCountInArchiveOrder) {
  // Entries keep archive order, not name order. The folder entry counts toward the total of 3.
  CZyCompressedBin bin(u"pack.zip", Bytes(MakeZip({{"b.txt", "B"}, {"dir/", ""}, {"a.txt", "A"}})));
  EXPECT_TRUE(log.Contains(u"CZyCompressedBin reader diagnostic parsing::pack.zip"));
  EXPECT_TRUE(log.Contains(u"CZyCompressedBin reader diagnostic parsing count: 3"));
  ASSERT_EQ(bin.Entries().size(), 3u);
  EXPECT_EQ(bin.Entries()[0].name, u"b.txt");
  EXPECT_EQ(bin.Entries()[2].name, u"a.txt");
  EXPECT_EQ(bin.Find(u"dir/"), nullptr) << "folders hold no data";
}

TEST_F(CompressedBinTest, EntriesAreFoundWhateverTheCaseAndSeparator) {
  // The third field chooses deflate (true) or stored (false), so lookup is checked across both
  // storage methods.
  CZyCompressedBin bin(u"pack.zip", Bytes(MakeZip({{"Models/Ship.DVB", "ship", true},
                                                   {"scripts/level.scp", "Log(x)", false}})));
  struct Case {
    const char16_t* path;
    const char* expected;
  };
  // Lookup ignores case, treats "\\" like "/", and drops a leading "./" or "/". It still requires
  // the full path, so a missing extension, a bare file name or an empty path finds nothing.
  const Case cases[] = {
      {u"Models/Ship.DVB", "ship"},      {u"models/ship.dvb", "ship"},
      {u"MODELS\\SHIP.dvb", "ship"},     {u"./models/ship.dvb", "ship"},
      {u"Scripts\\Level.scp", "Log(x)"}, {u"/scripts/level.scp", "Log(x)"},
      {u"models/ship", "<none>"},        {u"ship.dvb", "<none>"},
      {u"", "<none>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsString(bin.Read(c.path)), c.expected) << Utf16ToUtf8(c.path);
  }
}

TEST_F(CompressedBinTest, DamagedArchivesHaveNoEntriesAndSayWhy) {
  const std::string good = MakeZip({{"a.txt", std::string(200, 'a')}, {"b.txt", "bee"}});
  std::string bad_directory = good;
  // This replaces the second byte of the first central directory signature, so the directory no
  // longer parses.
  bad_directory[bad_directory.find("PK\x01\x02") + 1] = 'X';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not an archive", "This is plain text, not a ZIP archive at all."},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"end record cut short", good.substr(0, good.size() - 6)},
      {"broken directory", bad_directory},
  };
  for (const auto& c : cases) {
    log.Clear();
    CZyCompressedBin bin(u"bad.zip", Bytes(c.bytes));
    EXPECT_TRUE(bin.Entries().empty()) << c.what;
    EXPECT_EQ(AsString(bin.Read(u"a.txt")), "<none>") << c.what;
    EXPECT_TRUE(log.Contains(u"CZyCompressedBin reader diagnostic parsing count: 0")) << c.what;
    // Only the start of the line is fixed; the rest of it may vary from case to case.
    EXPECT_TRUE(log.AnyStartsWith(u"CZyCompressedBin cannot read archive, no entries::bad.zip"))
        << c.what;
  }
}

TEST_F(CompressedBinTest, AnEntryWhoseDataDoesNotMatchItsDirectoryIsRefused) {
  const struct {
    const char* what;
    bool deflate;
    uint32_t claimed;
  } cases[] = {
      {"stored, claims less", false, 10},
      {"stored, claims more", false, 30},
      {"deflated, claims less", true, 10},
      {"deflated, claims more", true, 30},
  };
  // The data is 20 bytes. Each case claims 10 or 30, so the directory size disagrees with the data
  // in both directions, for both stored and deflated entries.
  const std::string data(20, 'z');
  for (const auto& c : cases) {
    log.Clear();
    CZyCompressedBin bin(u"lying.zip",
                         Bytes(WithDirectorySize(MakeZip({{"e.bin", data, c.deflate}}), c.claimed)));
    EXPECT_EQ(AsString(bin.Read(u"e.bin")), "<none>") << c.what;
    EXPECT_TRUE(log.AnyStartsWith(u"CZyCompressedBin")) << c.what;
  }
}

// A few bytes of archive must not make the reader allocate what the
// directory claims: the cap, and the most deflate could have expanded to.
TEST_F(CompressedBinTest, ClaimedSizesAreRefusedBeforeAllocating) {
  // This makes sure the first claim is above the size cap, so it takes the limit path, not the fit
  // check.
  static_assert(CZyCompressedBin::kMaxEntryBytes < 0xFFFFFFF0u);
  const struct {
    uint32_t claimed;
    const char16_t* line;
  } cases[] = {
      {0xFFFFFFF0u, u"CZyCompressedBin entry exceeds the size limit::big.bin"},
      {100u << 20, u"CZyCompressedBin entry size does not fit its compressed data::big.bin"},
  };
  for (const auto& c : cases) {
    log.Clear();
    CZyCompressedBin bin(u"huge.zip",
                         Bytes(WithDirectorySize(MakeZip({{"big.bin", "tiny"}}), c.claimed)));
    // The lying size does not stop parsing; the entry is listed and refused only when read.
    ASSERT_EQ(bin.Entries().size(), 1u);
    EXPECT_EQ(AsString(bin.Read(u"big.bin")), "<none>");
    EXPECT_TRUE(log.Contains(c.line)) << Utf16ToUtf8(c.line);
  }
}

TEST_F(CompressedBinTest, FileBinSearchesBinsInTheOrderAdded) {
  ZyFileBin files;
  // Bins are searched in the order added, so the first bin's "shared.txt" shadows the second's
  // "SHARED.TXT", while names found only in the second still resolve.
  EXPECT_EQ(files.AddFromMemory(u"first", Bytes(MakeZip({{"shared.txt", "one"}}))),
            AddBinResult::kAdded);
  EXPECT_EQ(files.AddFromMemory(u"second", Bytes(MakeZip({{"SHARED.TXT", "two"}, {"only.txt", "2"}}))),
            AddBinResult::kAdded);
  // A repeated bin name is refused outright, not replaced, so the count stays at two.
  EXPECT_EQ(files.AddFromMemory(u"first", Bytes(MakeZip({{"x", "x"}}))), AddBinResult::kNameTaken);
  EXPECT_EQ(files.Count(), 2u);
  EXPECT_EQ(AsString(files.Read(u"shared.txt")), "one");
  EXPECT_EQ(AsString(files.Read(u"Only.txt")), "2");
  EXPECT_TRUE(files.Contains(u"second"));
  // Entry lookup ignores case, but bin names are compared exactly.
  EXPECT_FALSE(files.Contains(u"SECOND")) << "bins are named exactly";
}

TEST_F(CompressedBinTest, FileBinRefusesAFileItCannotRead) {
  ZyFileBin files;
  // A path that cannot be read returns kUnreadable and adds no bin.
  EXPECT_EQ(files.AddFromFile(u"/nonexistent/zy/pack.zip"), AddBinResult::kUnreadable);
  EXPECT_EQ(files.Count(), 0u);
}

}  // namespace
}  // namespace zy
