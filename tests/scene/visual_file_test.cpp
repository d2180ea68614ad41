// The visual file: read from hand-built bytes, written back byte for byte,
// short or damaged files refused, and nothing written for a mesh that would
// not read back.
#include "scene/mesh/visual_file.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/mesh_bytes.hpp"
#include "scene_test_support.hpp"
#include "support/captured_log.hpp"

namespace zy {
namespace {

using testing::RecordBytes;
using VisualList = std::vector<std::unique_ptr<ZyVisual>>;

// Opens the record bytes as an in-memory file and reads it as a visual file. A `length` shorter
// than the record passes only that prefix, which is how the cut tests make short files. Visuals
// read before a failure stay in `out`, so callers check both the result and `out.size()`.
bool ReadBytes(const RecordBytes& bytes, VisualList& out, size_t length = std::string::npos) {
  ZyFileIO file;
  file.OpenMemory(bytes.Buffer(length));
  return ReadVisualFile(file, out);
}

// The write-back is the real check. The visuals just read must write out as exactly the input
// bytes, so any field the reader drops, changes or reorders shows up as a mismatch.
TEST(VisualFile, ReadsEveryVisualAndWritesTheSameBytes) {
  const RecordBytes bytes = testing::TriangleVisualFile({u"Ship", u"Boat"});
  VisualList visuals;
  ASSERT_TRUE(ReadBytes(bytes, visuals));
  ASSERT_EQ(visuals.size(), 2u);
  EXPECT_EQ(visuals[0]->Name(), u"Ship");
  EXPECT_EQ(visuals[1]->Name(), u"Boat");
  const ZyNode* node = visuals[1]->FindNode(u"Body");
  ASSERT_TRUE(node && node->Mesh());
  EXPECT_EQ(node->Mesh()->vertexCount, 3);
  const std::string written = testing::WrittenBy(
      [&visuals](ZyFileIO& file) { return WriteVisualFile(file, testing::Pointers(visuals)); });
  EXPECT_EQ(written, bytes.Str());
}

TEST(VisualFile, AnEmptyListIsAFile) {
  VisualList visuals;
  EXPECT_TRUE(ReadBytes(testing::VisualListRecord({}), visuals));
  EXPECT_TRUE(visuals.empty());
}

// The one-visual file is used only for its length. Once a cut of the two-visual file reaches that
// length, its first visual reads whole and is kept; below it, none is kept. Every cut still fails,
// because the second visual is never complete.
TEST(VisualFile, AShortFileKeepsOnlyTheVisualsReadWhole) {
  const RecordBytes one = testing::TriangleVisualFile({u"Ship"});
  const RecordBytes two = testing::TriangleVisualFile({u"Ship", u"Boat"});
  for (size_t length = 0; length < two.Size(); ++length) {
    VisualList visuals;
    EXPECT_FALSE(ReadBytes(two, visuals, length)) << "cut at " << length;
    EXPECT_EQ(visuals.size(), length >= one.Size() ? 1u : 0u) << "cut at " << length;
  }
}

// The middle visual's mesh has index 7 on a three-vertex triangle. The read stops there: the first
// visual is kept, the good third one is never reached, and the log names the bad index.
TEST(VisualFile, AVisualWithABadMeshStopsTheRead) {
  testing::MeshFixture bad = testing::TriangleMesh();
  bad.indices = {0, 1, 7};
  const RecordBytes good_visual = testing::MeshVisualRecord(
      u"Ship", testing::MeshNodeRecord(u"Body", testing::MeshRecordV4(testing::TriangleMesh())));
  const RecordBytes bad_visual = testing::MeshVisualRecord(
      u"Boat", testing::MeshNodeRecord(u"Body", testing::MeshRecordV4(bad)));
  testing::CapturedLog log;
  VisualList visuals;
  EXPECT_FALSE(
      ReadBytes(testing::VisualListRecord({good_visual, bad_visual, good_visual}), visuals));
  ASSERT_EQ(visuals.size(), 1u);
  EXPECT_EQ(visuals[0]->Name(), u"Ship");
  EXPECT_TRUE(log.Contains(u"CZyMesh read refused a mesh, index beyond the vertex count:7"));
}

// Setting an index to 3 on a three-vertex mesh after reading makes the mesh unreadable. Writing
// refuses it and leaves the file empty, and the log has one line for the mesh and one for the
// visual. The `value_or("?")` fallback means a missing file fails the check instead of passing as
// empty.
TEST(VisualFile, WritingRefusesAMeshThatWouldNotReadBack) {
  VisualList visuals;
  ASSERT_TRUE(ReadBytes(testing::TriangleVisualFile({u"Ship"}), visuals));
  visuals[0]->FindNode(u"Body")->Mesh()->indices.indices16[2] = 3;
  testing::CapturedLog log;
  testing::ScratchFolder scratch;
  ZyFileIO file;
  ASSERT_TRUE(file.Open(nullptr, true, scratch.Engine("bad.dvb"), ZyFileIO::kWrite));
  EXPECT_FALSE(WriteVisualFile(file, testing::Pointers(visuals)));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(testing::FileBytes(scratch.Path() / "bad.dvb").value_or("?"), "");
  EXPECT_TRUE(log.Contains(u"WriteVisualFile refused a mesh, index beyond the vertex count:3"));
  EXPECT_TRUE(log.Contains(u"WriteVisualFile refused visual:Ship"));
}

// An empty sub-mesh is added, and the node is appended again as an instance. NodeMeshes still
// gives one mesh, so the instance shares it. VisualMeshes lists the mesh and then its sub-mesh,
// parent first.
TEST(VisualFile, MeshListsHoldEachSharedMeshOnceWithItsSubMeshes) {
  VisualList visuals;
  ASSERT_TRUE(ReadBytes(testing::TriangleVisualFile({u"Ship"}), visuals));
  ZyVisual& visual = *visuals[0];
  CZyMesh& mesh = *visual.NodeAt(0)->Mesh();
  mesh.subMeshes.push_back(std::make_unique<CZyMesh>());
  visual.AppendNode(visual.NodeAt(0)->MakeInstance());
  EXPECT_EQ(NodeMeshes(visual).size(), 1u);
  const auto all = VisualMeshes(visual);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].get(), &mesh);
  EXPECT_EQ(all[1].get(), mesh.subMeshes[0].get());
}

}  // namespace
}  // namespace zy
