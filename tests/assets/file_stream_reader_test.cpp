// Streamed record reads against the same bytes in memory: every field,
// wherever it falls against the 64 KiB read buffer, reads as ByteReader
// reads it, refused reads leave the position alone, and a file cut short
// after it was opened fails its reads (one log line) instead of giving
// bytes it no longer holds.
#include "assets/file_stream_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/byte_reader.hpp"
#include "assets/byte_writer.hpp"
#include "platform/scratch_folder.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using testing::ScratchFolder;

constexpr size_t kLongBlock = 70000;      // more than the read buffer: read straight into place
constexpr size_t kLongTextUnits = 40000;  // 80000 bytes: past the read buffer too

// One read of each kind, in the order the transcript runs them.
enum class Op { kInt32, kInt16, kByte, kFloat, kText, kBytes };
struct Step {
  Op op;
  size_t bytes = 0;  // kBytes only
};

// `lead` bytes first, so the fields after it cross the buffer's edge at
// different places; a text whose count claims more than the file holds
// (refused, then its count read as an int) near the end.
std::string FileBytes(size_t lead) {
  ByteWriter w;
  for (size_t i = 0; i < lead; ++i) w.WriteByte(uint8_t(i * 7));
  w.WriteInt32(-123456789);
  w.WriteInt16(-300);
  w.WriteByte(0xAB);
  w.WriteFloat(-2.5f);
  w.WriteText(u"Ship\u00e9");
  for (size_t i = 0; i < kLongBlock; ++i) w.WriteByte(uint8_t(i * 13 + 1));
  w.WriteText(std::u16string(kLongTextUnits, u'w'));
  for (int i = 0; i < 20000; ++i) w.WriteFloat(float(i) * 0.5f);
  w.WriteInt32(1000000);  // a text count past the end
  w.WriteByte(9);
  const auto& bytes = w.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

std::vector<Step> Steps(size_t lead) {
  std::vector<Step> steps = {
      {Op::kBytes, lead},       {Op::kInt32}, {Op::kInt16}, {Op::kByte}, {Op::kFloat}, {Op::kText},
      {Op::kBytes, kLongBlock}, {Op::kText}};
  for (int i = 0; i < 20000; ++i) steps.push_back({Op::kFloat});
  // The text is refused and its count stays to be read; then past the end.
  for (Op op : {Op::kText, Op::kInt32, Op::kByte, Op::kByte, Op::kInt32, Op::kText}) {
    steps.push_back({op});
  }
  steps.push_back({Op::kBytes, 1});
  steps.push_back({Op::kBytes, 0});
  return steps;
}

// One line per step: whether it read, what it read and the bytes left.
std::vector<std::string> Transcript(RecordReader& reader, const std::vector<Step>& steps) {
  std::vector<std::string> lines;
  for (const Step& step : steps) {
    std::ostringstream line;
    bool ok = false;
    switch (step.op) {
      case Op::kInt32: {
        int32_t v = 7;
        ok = reader.ReadInt32(v);
        line << v;
        break;
      }
      case Op::kInt16: {
        int16_t v = 7;
        ok = reader.ReadInt16(v);
        line << v;
        break;
      }
      case Op::kByte: {
        uint8_t v = 7;
        ok = reader.ReadByte(v);
        line << +v;
        break;
      }
      case Op::kFloat: {
        float v = 7;
        ok = reader.ReadFloat(v);
        line << v;
        break;
      }
      case Op::kText: {
        std::u16string v = u"kept";
        ok = reader.ReadText(v);
        line << v.size() << ':' << (v.empty() ? 0 : int(v.back()));
        break;
      }
      case Op::kBytes: {
        std::vector<uint8_t> v(step.bytes, 0);
        ok = reader.ReadBytes(v);
        size_t sum = 0;
        for (uint8_t b : v) sum = sum * 31 + b;
        line << sum;
        break;
      }
    }
    lines.push_back((ok ? "ok " : "no ") + line.str() + " left " +
                    std::to_string(reader.Remaining()));
  }
  return lines;
}

std::vector<std::string> FromMemory(const std::string& bytes, size_t lead) {
  ByteReader reader({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  return Transcript(reader, Steps(lead));
}

TEST(FileStreamReader, ReadsEveryFieldAsFromMemoryWhereverTheBufferEdgeFalls) {
  ScratchFolder scratch;
  for (size_t lead : {size_t(0), size_t(1), size_t(65533), size_t(65535), size_t(65536),
                      size_t(65537), size_t(131071)}) {
    const std::string bytes = FileBytes(lead);
    const std::string path = scratch.MakeFile("records.bin", bytes);
    testing::CapturedLog log;
    FileStreamReader reader;
    ASSERT_EQ(reader.Open(path, u"records.bin"), StreamOpen::kOk);
    EXPECT_EQ(Transcript(reader, Steps(lead)), FromMemory(bytes, lead)) << "lead " << lead;
    EXPECT_TRUE(log.Lines().empty()) << "lead " << lead;
  }
}

// The pool lends each open reader a buffer of its own.
TEST(FileStreamReader, TwoReadersOpenAtOnceKeepTheirOwnBuffers) {
  ScratchFolder scratch;
  const std::string path = scratch.MakeFile("records.bin", FileBytes(3));
  FileStreamReader first;
  FileStreamReader second;
  ASSERT_EQ(first.Open(path, u"a"), StreamOpen::kOk);
  ASSERT_EQ(second.Open(path, u"b"), StreamOpen::kOk);
  std::vector<uint8_t> lead(3);
  int32_t a = 0;
  int32_t b = 0;
  ASSERT_TRUE(first.ReadBytes(lead) && second.ReadBytes(lead));
  ASSERT_TRUE(first.ReadInt32(a) && second.ReadInt32(b));
  EXPECT_EQ(a, -123456789);
  EXPECT_EQ(b, -123456789);
}

TEST(FileStreamReader, MissingFilesAndFoldersAreToldApart) {
  ScratchFolder scratch;
  FileStreamReader reader;
  EXPECT_EQ(reader.Open(scratch.Host("missing.bin"), u"missing.bin"), StreamOpen::kCannotOpen);
  EXPECT_EQ(reader.Open(scratch.MakeFolder("folder"), u"folder"), StreamOpen::kNotAFile);
  int32_t v = 0;
  EXPECT_FALSE(reader.ReadInt32(v));
  EXPECT_EQ(reader.Remaining(), 0u);
}

// What happens to the file after the reader opened it, before any read.
struct ChangeCase {
  const char* label;
  std::function<void(const std::filesystem::path&)> change;
  bool cutShort;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.label; }

class ChangedAfterOpen : public ::testing::TestWithParam<ChangeCase> {};

// A cut file: every step that still reads gives what memory gives, the
// first step that meets the cut fails and so does every step after it, and
// the cut is logged once. Other changes read as the file was at open.
TEST_P(ChangedAfterOpen, FailsAtTheCutOrReadsTheFileAsOpened) {
  ScratchFolder scratch;
  const std::string bytes = FileBytes(5);
  const std::string path = scratch.MakeFile("records.bin", bytes);
  const std::vector<std::string> want = FromMemory(bytes, 5);
  testing::CapturedLog log;
  FileStreamReader reader;
  ASSERT_EQ(reader.Open(path, u"Models/records.bin"), StreamOpen::kOk);
  GetParam().change(path);
  const std::vector<std::string> got = Transcript(reader, Steps(5));
  if (!GetParam().cutShort) {
    EXPECT_EQ(got, want);
    EXPECT_TRUE(log.Lines().empty());
    return;
  }
  size_t first_failure = 0;
  while (first_failure < got.size() && got[first_failure] == want[first_failure]) ++first_failure;
  ASSERT_LT(first_failure, got.size()) << "the cut must stop the reads";
  for (size_t i = first_failure; i < got.size(); ++i) {
    EXPECT_EQ(got[i].substr(0, 3), "no ") << "step " << i << ": " << got[i];
  }
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_EQ(log.Lines(), std::vector<std::u16string>{
                             u"ZyFileIO file was cut short while it was read:Models/records.bin"});
}

void CutTo(const std::filesystem::path& p, size_t length) {
  std::filesystem::resize_file(p, length);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangedAfterOpen,
    ::testing::Values(
        ChangeCase{"emptied", [](const auto& p) { CutTo(p, 0); }, true},
        ChangeCase{"cut_in_a_field", [](const auto& p) { CutTo(p, 7); }, true},
        ChangeCase{"cut_in_the_long_block", [](const auto& p) { CutTo(p, 40000); }, true},
        ChangeCase{"cut_past_the_first_buffer", [](const auto& p) { CutTo(p, 70100); }, true},
        ChangeCase{"cut_in_the_long_text", [](const auto& p) { CutTo(p, 120000); }, true},
        ChangeCase{"cut_in_the_last_field",
                   [](const auto& p) {
                     CutTo(p, 5 + 4 + 2 + 1 + 4 + 14 + kLongBlock + 4 + 2 * kLongTextUnits + 80000 +
                                  2);
                   },
                   true},
        ChangeCase{"grown", [](const auto& p) { std::ofstream(p, std::ios::app) << "more"; },
                   false},
        ChangeCase{"removed", [](const auto& p) { std::filesystem::remove(p); }, false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace zy
