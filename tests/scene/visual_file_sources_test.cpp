// A visual file read without a copy of its own (a streamed loose file, a
// file bin's inflated entry) gives exactly what the reader gave from a
// buffer of its own: the same result, the same meshes, the same log lines,
// for whole, damaged and cut-short files alike. A loose file cut short after
// it was opened fails with a log line and keeps only the visuals read whole
// before the cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "assets/file_bin.hpp"
#include "assets/zip_writer.hpp"
#include "scene/mesh/visual_file.hpp"
#include "scene/mesh_bytes.hpp"
#include "scene_test_support.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using testing::MeshFixture;
using testing::RecordBytes;
using VisualList = std::vector<std::unique_ptr<ZyVisual>>;

// Everything a read leaves behind that a later step uses.
struct ReadOutcome {
  bool opened = false;
  bool read = false;
  std::string meshes;
  std::string written;
  std::vector<std::u16string> log;
};

template <typename T>
void Put(std::ostringstream& out, const char* label, const std::vector<T>& values) {
  out << label << '[' << values.size() << ']';
  for (const T& v : values) out << ' ' << +v;
  out << '\n';
}

std::string DescribeMeshes(const VisualList& visuals) {
  std::ostringstream out;
  out.precision(9);
  for (const auto& visual : visuals) {
    out << "visual " << Utf16ToUtf8(visual->Name()) << " nodes " << visual->Nodes().size() << '\n';
    for (const auto& mesh : VisualMeshes(*visual)) {
      const CZyVertex& f = *mesh->format;
      out << "format " << +f.texCoordSets << +f.tangents << +f.binormals << +f.normals << +f.colour
          << +f.deformation << ' ' << f.primitiveKind << ' ' << f.stride << '\n';
      out << "counts " << mesh->vertexCount << ' ' << mesh->strideBytes << ' ' << mesh->floatCount
          << ' ' << mesh->extraCount << " mode " << mesh->bufferMode << " deformed "
          << mesh->deformed << " flags " << +mesh->noCollision << +mesh->hidden << " subs "
          << mesh->subMeshes.size() << " index type " << mesh->indices.type << '\n';
      Put(out, "vertices", mesh->vertices);
      Put(out, "working", mesh->workingCopy);
      Put(out, "i16", mesh->indices.indices16);
      Put(out, "i32", mesh->indices.indices32);
    }
  }
  return out.str();
}

ReadOutcome ReadWith(const std::function<bool(ZyFileIO&)>& open) {
  ReadOutcome outcome;
  VisualList visuals;
  {
    testing::CapturedLog log;
    ZyFileIO file;
    outcome.opened = open(file);
    outcome.read = outcome.opened && ReadVisualFile(file, visuals);
    outcome.log = log.Lines();
  }
  outcome.meshes = DescribeMeshes(visuals);
  outcome.written = testing::WrittenBy(
      [&visuals](ZyFileIO& file) { return WriteVisualFile(file, testing::Pointers(visuals)); });
  return outcome;
}

void ExpectSame(const ReadOutcome& got, const ReadOutcome& want, const std::string& label) {
  EXPECT_EQ(got.opened, want.opened) << label;
  EXPECT_EQ(got.read, want.read) << label;
  EXPECT_EQ(got.meshes, want.meshes) << label;
  EXPECT_EQ(got.written, want.written) << label;
  EXPECT_EQ(got.log, want.log) << label;
}

// Every way a visual file reaches the reader, each compared with the
// reader's own buffer (the way files were always read).
class VisualFileSources {
 public:
  explicit VisualFileSources(const std::string& bytes) : m_bytes(bytes) {
    m_path = m_scratch.Engine("Models/file.dvb");
    m_scratch.MakeFile("Models/file.dvb", bytes);
    m_bin.AddFromMemory(u"pack.zip",
                        testing::Bytes(testing::MakeZip({{"models/packed.dvb", bytes}})));
  }

  ReadOutcome OwnBuffer() const {
    return ReadWith([&](ZyFileIO& f) {
      f.OpenMemory(ByteBuffer(m_bytes.begin(), m_bytes.end()));
      return true;
    });
  }

  void ExpectEverySourceLikeTheOwnBuffer(const std::string& label) const {
    const ReadOutcome want = OwnBuffer();
    const struct {
      const char* name;
      std::function<bool(ZyFileIO&)> open;
    } sources[] = {
        {"loose file read whole",
         [&](ZyFileIO& f) { return f.Open(nullptr, true, m_path, ZyFileIO::kRead); }},
        {"streamed loose file", [&](ZyFileIO& f) { return f.OpenStreamed(nullptr, m_path); }},
        {"streamed with a bin that lacks it",
         [&](ZyFileIO& f) { return f.OpenStreamed(&m_bin, m_path); }},
        {"file bin entry",
         [&](ZyFileIO& f) { return f.OpenStreamed(&m_bin, u"Models\\Packed.dvb"); }},
    };
    for (const auto& source : sources)
      ExpectSame(ReadWith(source.open), want, label + ", " + source.name);
  }

 private:
  testing::ScratchFolder m_scratch;
  std::string m_bytes;
  std::u16string m_path;
  ZyFileBin m_bin;
};

RecordBytes OneMeshFile(const RecordBytes& mesh) {
  return testing::VisualListRecord(
      {testing::MeshVisualRecord(u"Ship", testing::MeshNodeRecord(u"Body", mesh))});
}

MeshFixture DeformableMesh() {
  MeshFixture m = testing::TriangleMesh();
  m.format.deformation = 1;
  m.strideBytes = m.format.StrideFloats() * 4;
  m.floatCount = m.format.StrideFloats() * 3;
  m.vertices.clear();
  for (int i = 0; i < m.floatCount; ++i) m.vertices.push_back(0.25f * float(i));
  m.hasWorkingCopy = 1;
  m.deformed = 1;
  return m;
}

MeshFixture WithSubMesh(MeshFixture m) {
  m.subMeshes.push_back(testing::MeshRecordV4(testing::TriangleMesh(100.0f)));
  return m;
}

// An old 32-bit list too long for 16 bits, spread over several pages.
MeshFixture LongOldList() {
  MeshFixture m = testing::PositionsMesh(3);
  m.indices.clear();
  for (uint32_t i = 0; i < 65535; ++i) m.indices.push_back(i % 3);
  return m;
}

// Three visuals, the middle one's mesh larger than the read buffer (64 KiB).
RecordBytes BigFile() {
  return testing::VisualListRecord(
      {testing::MeshVisualRecord(
           u"Ship",
           testing::MeshNodeRecord(u"Body", testing::MeshRecordV4(testing::TriangleMesh()))),
       testing::MeshVisualRecord(
           u"Big",
           testing::MeshNodeRecord(u"Body", testing::MeshRecordV4(testing::PositionsMesh(30000)))),
       testing::MeshVisualRecord(
           u"Boat",
           testing::MeshNodeRecord(u"Body", testing::MeshRecordV4(testing::TriangleMesh(9.0f))))});
}

MeshFixture BadIndices() {
  MeshFixture m = testing::TriangleMesh();
  m.indices = {0, 1, 9};
  return m;
}

MeshFixture WideIndices() {
  MeshFixture m = testing::TriangleMesh();
  m.indexType = kIndexType32;
  return m;
}

struct FileCase {
  const char* label;
  std::string bytes;
  FileCase(const char* l, const RecordBytes& b) : label(l), bytes(b.Str()) {}
  FileCase(const char* l, std::string b) : label(l), bytes(std::move(b)) {}
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.label; }

class ReadInPlace : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReadInPlace, GivesWhatTheOwnBufferGave) {
  VisualFileSources(GetParam().bytes).ExpectEverySourceLikeTheOwnBuffer(GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadInPlace,
    ::testing::Values(
        FileCase{"two_visuals", testing::TriangleVisualFile({u"Ship", u"Boat"})},
        FileCase{"larger_than_the_read_buffer", BigFile()},
        FileCase{"empty_list", testing::VisualListRecord({})},
        FileCase{"version_1", OneMeshFile(testing::MeshRecordOld(1, testing::TriangleMesh()))},
        FileCase{"version_2", OneMeshFile(testing::MeshRecordOld(2, testing::TriangleMesh()))},
        FileCase{"version_3_sub_mesh",
                 OneMeshFile(testing::MeshRecordOld(3, WithSubMesh(testing::TriangleMesh())))},
        FileCase{"version_4_sub_mesh",
                 OneMeshFile(testing::MeshRecordV4(WithSubMesh(testing::TriangleMesh())))},
        FileCase{"wide_indices", OneMeshFile(testing::MeshRecordV4(WideIndices()))},
        FileCase{"deformable", OneMeshFile(testing::MeshRecordV4(DeformableMesh()))},
        FileCase{"long_old_list", OneMeshFile(testing::MeshRecordOld(1, LongOldList()))},
        FileCase{"bad_indices", OneMeshFile(testing::MeshRecordV4(BadIndices()))},
        FileCase{"empty_file", RecordBytes()},
        FileCase{"count_past_the_data", RecordBytes().I32(1).I32(2)}),
    [](const auto& info) { return std::string(info.param.label); });

// Every cut of a streamed file is refused as from the own buffer, with the
// same log lines and the same visuals read whole before the cut. (A few
// cuts go through every source in the table above.)
TEST(ReadInPlaceCuts, EveryCutOfAStreamedFileIsRefusedAsFromTheOwnBuffer) {
  const RecordBytes whole = testing::TriangleVisualFile({u"Ship", u"Boat"});
  testing::ScratchFolder scratch;
  for (size_t length = 0; length < whole.Size(); ++length) {
    const std::string cut = whole.Str().substr(0, length);
    scratch.MakeFile("cut.dvb", cut);
    const auto read = [](const std::function<void(ZyFileIO&)>& open) {
      testing::CapturedLog log;
      ZyFileIO file;
      VisualList visuals;
      open(file);
      const bool ok = ReadVisualFile(file, visuals);
      return std::make_tuple(ok, DescribeMeshes(visuals), log.Lines());
    };
    const auto want = read([&](ZyFileIO& f) { f.OpenMemory(ByteBuffer(cut.begin(), cut.end())); });
    const auto got =
        read([&](ZyFileIO& f) { ASSERT_TRUE(f.OpenStreamed(nullptr, scratch.Engine("cut.dvb"))); });
    EXPECT_FALSE(std::get<0>(got)) << "cut at " << length;
    EXPECT_EQ(got, want) << "cut at " << length;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, ReadInPlace,
    ::testing::Values(
        FileCase{"cut_in_the_count", testing::TriangleVisualFile({u"Ship"}).Str().substr(0, 6)},
        FileCase{"cut_in_the_name", testing::TriangleVisualFile({u"Ship"}).Str().substr(0, 20)},
        FileCase{"cut_at_400", testing::TriangleVisualFile({u"Ship"}).Str().substr(0, 400)},
        FileCase{"cut_at_700",
                 testing::TriangleVisualFile({u"Ship", u"Boat"}).Str().substr(0, 700)},
        FileCase{"big_cut_in_the_big_mesh", BigFile().Str().substr(0, 100000)},
        FileCase{"big_cut_in_the_last_visual", BigFile().Str().substr(0, BigFile().Size() - 9)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReadInPlaceMissing, AMissingFileDoesNotOpen) {
  testing::ScratchFolder scratch;
  ZyFileBin bin;
  ZyFileIO file;
  EXPECT_FALSE(file.OpenStreamed(nullptr, scratch.Engine("missing.dvb")));
  EXPECT_FALSE(file.OpenStreamed(&bin, scratch.Engine("missing.dvb")));
  EXPECT_FALSE(file.OpenStreamed(nullptr, scratch.Engine()));  // a folder
  EXPECT_FALSE(file.IsOpen());
}

// The file is cut short after the reader opened it and before the visuals
// are read: the counts were checked against the length at open, so the cut
// shows as a short read. The read fails with one line naming the file and
// keeps the visuals read whole before the cut, as a file that was that short
// from the start would (whose loaders then drop them all).
TEST(ReadInPlaceCuts, AFileCutShortAfterOpeningFailsWithALogLine) {
  const std::string whole = BigFile().Str();
  const size_t big_ends =
      whole.size() - OneMeshFile(testing::MeshRecordV4(testing::TriangleMesh())).Size() + 8;
  for (size_t cut : {size_t(0), size_t(6), size_t(300), size_t(70000), size_t(200000), big_ends,
                     whole.size() - 1}) {
    testing::ScratchFolder scratch;
    const std::u16string path = scratch.Engine("cut.dvb");
    scratch.MakeFile("cut.dvb", whole);
    testing::CapturedLog log;
    ZyFileIO file;
    ASSERT_TRUE(file.OpenStreamed(nullptr, path));
    std::filesystem::resize_file(scratch.Host("cut.dvb"), cut);
    VisualList visuals;
    EXPECT_FALSE(ReadVisualFile(file, visuals)) << "cut at " << cut;
    EXPECT_TRUE(log.Contains(u"ZyFileIO file was cut short while it was read:" + path))
        << "cut at " << cut;

    VisualList from_prefix;
    ZyFileIO prefix;
    prefix.OpenMemory(ByteBuffer(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
    ReadVisualFile(prefix, from_prefix);
    EXPECT_EQ(DescribeMeshes(visuals), DescribeMeshes(from_prefix)) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace zy
